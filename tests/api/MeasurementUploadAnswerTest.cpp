// An upload's answer read against the entries sent: which rows it stores, and when it is broken.
#include "api/MeasurementUploadAnswer.h"
#include "platform/foundation/NullMarker.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QVariantMap answer(const QVariant& dataId, const QVariant& time = "2015-05-30 07:00:01")
{
    QVariantMap a{{"user_id", "42"}};
    if (dataId.isValid())
        a.insert("data_id", dataId);
    if (time.isValid())
        a.insert("local_updated_at", time);
    return a;
}

QVariant replyOf(const QVariantList& answers)
{
    QVariantList measurements;
    for (const QVariant& a : answers)
        measurements.append(QVariantMap{{"measurement", a}});
    return QVariantMap{{"measurements", measurements}};
}

const QVariantList sent{QVariantMap{{"id", "11"}}, QVariantMap{{"id", "12"}}, QVariantMap{{"id", "13"}}};

struct AnswerCase {
    const char* name;
    QVariantList answers;
    QList<int> stored;
    bool broken;
};

std::ostream& operator<<(std::ostream& os, const AnswerCase& c)
{
    return os << c.name;
}

const std::vector<AnswerCase> answerCases{
    {"EveryRowStored", {answer("501"), answer(qint64(502)), answer("503")}, {0, 1, 2}, false},
    {"TheServersCapLeavesRowsForLater", {answer("501"), answer("0"), answer(qint64(0))}, {0}, false},
    {"NoTime", {answer("501"), answer("502", QVariant()), answer("503")}, {0, 2}, true},
    {"NullTime", {answer("501"), answer("502", NullMarker::value()), answer("503")}, {0, 2}, true},
    {"HundredKilobyteTime", {answer("501"), answer("502", QString(100 * 1024, u'1')), answer("503")}, {0, 2}, true},
    {"NegativeId", {answer("-5"), answer("502"), answer("503")}, {1, 2}, true},
    {"IdWithLetters", {answer("1x"), answer("502"), answer("503")}, {1, 2}, true},
    {"NoId", {answer(QVariant()), answer("502"), answer("503")}, {1, 2}, true},
    {"OneIdForEveryRow", {answer("7"), answer("7"), answer("7")}, {}, true},
    {"OneIdForTwoRows", {answer("7"), answer("8"), answer(qint64(7))}, {1}, true},
    {"ShorterThanSent", {answer("501"), answer("502")}, {0, 1}, true},
    {"NoList", {}, {}, true},
    {"LongerThanSent", {answer("501"), answer("502"), answer("503"), answer("504")}, {0, 1, 2}, false},
};

class UploadAnswer : public ::testing::TestWithParam<AnswerCase>
{
};

} // namespace

TEST_P(UploadAnswer, StoresOnlyRowsAnsweredInFormAndCallsAnyOtherAnswerBroken)
{
    const AnswerCase& c = GetParam();
    const MeasurementUploadAnswer read(sent, c.answers.isEmpty() ? QVariant(QVariantMap()) : replyOf(c.answers));

    EXPECT_EQ(read.stored(), c.stored);
    EXPECT_EQ(read.isBroken(), c.broken);
    const QVariantList updates = read.rowUpdates();
    ASSERT_EQ(updates.size(), c.stored.size());
    for (int i = 0; i < updates.size(); ++i) {
        const QVariantMap update = updates.at(i).toMap();
        EXPECT_EQ(update.value("id"), sent.at(c.stored.at(i)).toMap().value("id"));
        EXPECT_EQ(update.value("serverID"), c.answers.at(c.stored.at(i)).toMap().value("data_id"));
        EXPECT_EQ(update.value("date"), "2015-05-30 07:00:01");
    }
    EXPECT_EQ(read.storedEntries().size(), c.stored.size());
    EXPECT_EQ(read.storedAnswers().size(), c.stored.size());
}

INSTANTIATE_TEST_SUITE_P(Answers, UploadAnswer, ::testing::ValuesIn(answerCases),
                         [](const auto& info) { return std::string(info.param.name); });
