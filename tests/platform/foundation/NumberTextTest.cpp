#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <vector>

namespace {

struct ReadCase {
    const char* text;
    int intValue;
    double doubleValue;
    bool boolValue;
};

const ReadCase kReadCases[] = {
    {"512.0", 512, 512.0, true},
    {"abc", 0, 0.0, false},
    {"", 0, 0.0, false},
    {"  42kg", 42, 42.0, true},
    {"-7.5", -7, -7.5, true},
    {"+3", 3, 3.0, true},
    {"0.9", 0, 0.9, false},
    {"00012", 12, 12.0, true},
    {"1e3", 1, 1000.0, true},
    {"2e", 2, 2.0, true},
    {".5", 0, 0.5, false},
    {"-", 0, 0.0, false},
    {"YES", 0, 0.0, true},
    {"no", 0, 0.0, false},
    {"true", 0, 0.0, true},
    {"99999999999", std::numeric_limits<int>::max(), 99999999999.0, true},
    {"-99999999999", std::numeric_limits<int>::min(), -99999999999.0, true},
    {"0.000000000000000000000000000000000000000000000000000000000000000000000000015", 0, 1.5e-74, false},
};

TEST(NumberText, ReadsLeadingNumberLikeThePhonePlatform)
{
    for (const ReadCase& c : kReadCases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(NumberText::intValue(text), c.intValue) << c.text;
        EXPECT_DOUBLE_EQ(NumberText::doubleValue(text), c.doubleValue) << c.text;
        EXPECT_EQ(NumberText::boolValue(text), c.boolValue) << c.text;
    }
    EXPECT_FLOAT_EQ(NumberText::floatValue(QStringLiteral("62.35")), 62.35f);
    EXPECT_EQ(NumberText::integerValue(QStringLiteral("8589934592x")), 8589934592LL);
}

TEST(NumberText, ReadsVariantsOfEveryKind)
{
    EXPECT_EQ(NumberText::intValue(QVariant(QStringLiteral("12.9"))), 12);
    EXPECT_EQ(NumberText::intValue(QVariant(12.9)), 12);
    EXPECT_EQ(NumberText::intValue(QVariant(qint64(7))), 7);
    EXPECT_EQ(NumberText::intValue(NullMarker::value()), 0);
    EXPECT_EQ(NumberText::intValue(QVariant()), 0);
    EXPECT_DOUBLE_EQ(NumberText::doubleValue(QVariant(true)), 1.0);
}

TEST(NumberText, NumbersOutOfRangeSaturateLikeTexts)
{
    // A reply may carry any double ({"status":{"code":1e300}}); like a text of too many digits
    // it reads as the nearest value the type holds.
    constexpr int intMax = std::numeric_limits<int>::max();
    constexpr int intMin = std::numeric_limits<int>::min();
    constexpr qint64 longMax = std::numeric_limits<qint64>::max();
    constexpr qint64 longMin = std::numeric_limits<qint64>::min();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double value; int asInt; qint64 asInteger; };
    const Case cases[] = {
        {1e300, intMax, longMax},
        {-1e300, intMin, longMin},
        {inf, intMax, longMax},
        {-inf, intMin, longMin},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
        {4294967296.5, intMax, 4294967296LL},
        {-2147483649.0, intMin, -2147483649LL},
        {9.3e18, intMax, longMax},
        {-9.3e18, intMin, longMin},
        {2147483646.9, 2147483646, 2147483646LL},
        {-12.9, -12, -12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::intValue(QVariant(c.value)), c.asInt) << c.value;
        EXPECT_EQ(NumberText::integerValue(QVariant(c.value)), c.asInteger) << c.value;
    }
    EXPECT_EQ(NumberText::intValue(QStringLiteral("99999999999")), intMax) << "the text reading it matches";
}

struct FormatCase {
    QString actual;
    const char* expected;
};

TEST(NumberText, FormatsInTheCLocaleWithPrintfRounding)
{
    const FormatCase cases[] = {
        {NumberText::oneDecimal(62.35f), "62.3"},   // the float is 62.3499984...
        {NumberText::oneDecimal(62.35), "62.4"},    // the double is 62.3500000...01
        {NumberText::oneDecimal(0.25), "0.2"},      // an exact tie rounds to even
        {NumberText::oneDecimal(-0.04), "-0.0"},
        {NumberText::noDecimals(2.5), "2"},
        {NumberText::noDecimals(1449.6), "1450"},
        {NumberText::sixDecimals(1.5), "1.500000"},
        {NumberText::integer(-12), "-12"},
        {NumberText::format("%d%%", 30), "30%"},
        {NumberText::format("%.2f kg", 1.005), "1.00 kg"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.actual, QString::fromUtf8(c.expected));
}

// The integer and tenths texts are written without printf; they must match what it prints, at
// the edges of the range and where a sign or a leading zero has to appear.
TEST(NumberText, IntegersAndTenthsPrintAsPrintfDoes)
{
    const qint64 values[] = {0, 1, 5, 9, 10, 99, 255, 653, 1023, 1024, 65535, -1, -5, -9, -10, -653, 2147483648LL,
                             std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    for (qint64 v : values) {
        EXPECT_EQ(NumberText::integer(v), NumberText::format("%lld", static_cast<long long>(v))) << v;
        if (v > -100000000 && v < 100000000)  // exact as a double, so printf is the reference
            EXPECT_EQ(NumberText::tenths(v), NumberText::format("%.1f", double(v) / 10.0)) << v;
    }
    EXPECT_EQ(NumberText::tenths(std::numeric_limits<qint64>::min()), QStringLiteral("-922337203685477580.8"));
    for (qint64 v = 0; v <= 65535; ++v)
        ASSERT_EQ(NumberText::tenths(v), NumberText::oneDecimal(double(v) / 10.0)) << v;
    // The small integers' texts are shared: one changed by a caller leaves the next one whole.
    QString changed = NumberText::integer(7);
    changed.append(u'x');
    EXPECT_EQ(NumberText::integer(7), QStringLiteral("7"));
    for (qint64 v = -2000; v <= 2000; ++v)
        ASSERT_EQ(NumberText::integer(v), QString::number(v)) << v;
}

// One decimal and none are written without printf too: the same text for ties, values a float
// left just below or above a tie, the very large and small, negative zero and what is no number.
TEST(NumberText, OneDecimalAndNoDecimalsPrintAsPrintfDoes)
{
    std::vector<double> values{0.0, -0.0, 0.05, 0.15, 0.25, 0.35, -0.25, 2.5, 3.5, -2.5, 62.35, double(62.35f),
                               double(65.3f), 1e15 + 0.5, 1e22, 1e300, -1e300, 4.9e-324, 123456789.95,
                               std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                               -std::numeric_limits<double>::quiet_NaN()};
    for (int tenth = -2000; tenth <= 2000; ++tenth) {
        values.push_back(tenth / 100.0);         // hundredths: every other one a decimal tie
        values.push_back(double(float(tenth / 100.0)));
    }
    for (double v : values) {
        EXPECT_EQ(NumberText::oneDecimal(v), NumberText::format("%.1f", v)) << v;
        EXPECT_EQ(NumberText::noDecimals(v), NumberText::format("%.f", v)) << v;
    }
}

TEST(NumberText, IgnoresAProcessLocaleWithADecimalComma)
{
    // Whatever locale the process is in, numbers keep the point.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr
                          || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
    EXPECT_EQ(NumberText::oneDecimal(1.5), QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(NumberText::doubleValue(QStringLiteral("1.5")), 1.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!switched)
        GTEST_SKIP() << "no comma locale installed; the C locale path was still checked";
}

TEST(NumberText, DescribesValuesLikeFormatObject)
{
    EXPECT_EQ(NumberText::describe(QVariant(qint64(5))), QStringLiteral("5"));
    EXPECT_EQ(NumberText::describe(QVariant(62.0)), QStringLiteral("62"));
    EXPECT_EQ(NumberText::describe(QVariant(0.1)), QStringLiteral("0.1"));
    EXPECT_EQ(NumberText::describe(QVariant(1e300)), QStringLiteral("1e+300"));
    EXPECT_EQ(NumberText::describe(QVariant(-9.3e18)), QStringLiteral("-9.3e+18"));
    EXPECT_EQ(NumberText::describe(QVariant(std::numeric_limits<double>::quiet_NaN())), QStringLiteral("nan"));
    EXPECT_EQ(NumberText::describe(QVariant(QStringLiteral("x"))), QStringLiteral("x"));
    EXPECT_EQ(NumberText::describe(NullMarker::value()), QStringLiteral("<null>"));
    EXPECT_EQ(NumberText::describe(QVariant()), QStringLiteral("(null)"));
}

TEST(NullMarker, IsPresentButDistinctFromNothingAndFromTexts)
{
    EXPECT_TRUE(NullMarker::is(NullMarker::value()));
    EXPECT_TRUE(NullMarker::value().isValid());
    EXPECT_FALSE(NullMarker::is(QVariant()));
    EXPECT_FALSE(NullMarker::is(QVariant(QStringLiteral("<null>"))));
    EXPECT_FALSE(NullMarker::is(QVariant(0)));
    EXPECT_EQ(NullMarker::value(), NullMarker::value());
}

} // namespace
