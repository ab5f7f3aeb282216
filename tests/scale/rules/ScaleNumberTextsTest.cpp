#include "scale/rules/ScaleNumberTexts.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>

#include <vector>

namespace {

struct NumberTextCase {
    bool tenths;
    int value;
    const char* text;
};

// Both kinds of the same number, each end of a block of kept texts, the largest kept value and
// the first one made each time, and negative values.
const std::vector<NumberTextCase>& numberTextCases()
{
    static const std::vector<NumberTextCase> cases{
        {true, 653, "65.3"},      {false, 653, "653"},      {true, 0, "0.0"},          {false, 0, "0"},
        {true, 5, "0.5"},         {true, 255, "25.5"},      {true, 256, "25.6"},       {false, 255, "255"},
        {false, 256, "256"},      {true, 15000, "1500.0"},  {true, 65535, "6553.5"},   {false, 65535, "65535"},
        {true, 65536, "6553.6"},  {false, 65536, "65536"},  {true, 655350, "65535.0"}, {true, -12, "-1.2"},
        {false, -7, "-7"},
    };
    return cases;
}

QString textOf(const NumberTextCase& c)
{
    return c.tenths ? ScaleNumberTexts::tenths(c.value) : ScaleNumberTexts::integer(c.value);
}

} // namespace

TEST(ScaleNumberTextsTest, EveryValueGetsItsOwnText)
{
    // Twice over: the second round reads the texts kept by the first.
    for (int round = 0; round < 2; ++round) {
        for (const NumberTextCase& c : numberTextCases())
            EXPECT_EQ(textOf(c), QString::fromLatin1(c.text)) << (c.tenths ? "tenths " : "integer ") << c.value;
    }
}

TEST(ScaleNumberTextsTest, TextsOfOneBlockAskedFromSeveralThreadsAtOnce)
{
    // Values of a block no other test asks for: the threads race to make it.
    std::vector<QThread*> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.push_back(QThread::create([&wrong, t] {
            for (int v = 40960 + t; v < 40960 + 256; v += 4) {
                if (ScaleNumberTexts::integer(v) != QString::number(v))
                    ++wrong;
            }
        }));
        threads.back()->start();
    }
    for (QThread* thread : threads) {
        thread->wait();
        delete thread;
    }
    EXPECT_EQ(wrong.load(), 0);
}
