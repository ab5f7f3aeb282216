// The history paths: the days that have measurements, pages of ten days, and deletion.
#include "DevServerFixture.h"

#include <QDate>
#include <QJsonArray>

namespace {

using Fields = QList<QPair<QString, QString>>;

class HistoryRoutesTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        key = signUp(QStringLiteral("13800000011"));
        userId = userIdOf(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", key}}));
        ASSERT_GT(userId, 0);
    }

    Fields with(Fields fields) const
    {
        fields.append({"terminal_user_session_key", key});
        fields.append({"user_id", QString::number(userId)});
        return fields;
    }

    // One measurement per day over `days` days back from 2024-03-20, and a second one on the
    // newest day; the server ids in upload order.
    QList<qint64> uploadDays(int days)
    {
        QJsonArray list;
        auto add = [&](const QString& when, const QString& weight) {
            list.append(QJsonObject{{"user_id", QString::number(userId)}, {"weight", weight}, {"bodyfat", "20.1"},
                                    {"local_updated_at", when}, {"uuid", when}});
        };
        for (int i = 0; i < days; ++i)
            add(QDate(2024, 3, 20).addDays(-i).toString("yyyy-MM-dd") + " 08:00:00", QString::number(60 + i));
        add(QStringLiteral("2024-03-20 21:30:00"), QStringLiteral("59.5"));
        const ApiReply reply = post(QStringLiteral("v5/measurements/synchronize.json"),
                                    {{"terminal_user_session_key", key},
                                     {"json", QString::fromUtf8(QJsonDocument(QJsonObject{{"measurements", list}}).toJson())}});
        QList<qint64> ids;
        for (const QVariant& item : data(reply).value(QStringLiteral("measurements")).toList())
            ids << item.toMap().value(QStringLiteral("measurement")).toMap().value(QStringLiteral("data_id")).toLongLong();
        return ids;
    }

    QVariantMap page(const QString& day) { return data(get(QStringLiteral("v5/measurements/histories.json"), with({{"current_date", day}}))); }

    static QStringList daysOf(const QVariantMap& page)
    {
        QStringList days;
        for (const QVariant& group : page.value(QStringLiteral("measurements")).toList())
            days << group.toList().value(0).toString();
        return days;
    }

    QString key;
    qint64 userId = 0;
};

TEST_F(HistoryRoutesTest, DatesAndPagesOfTenDaysNewestFirst)
{
    uploadDays(12);
    const QStringList dates =
        data(get(QStringLiteral("v5/measurements/get_history_dates.json"), with({}))).value("history_dates_ary").toStringList();
    ASSERT_EQ(dates.size(), 12);
    EXPECT_EQ(dates.first(), "2024-03-20");
    EXPECT_EQ(dates.last(), "2024-03-09");

    const QVariantMap first = page("2024-03-20");
    EXPECT_EQ(first.value("data_nums").toInt(), 10);
    EXPECT_EQ(daysOf(first).first(), "2024-03-20");
    EXPECT_EQ(daysOf(first).last(), "2024-03-11");
    const QVariantList newestDay = first.value("measurements").toList().first().toList();
    ASSERT_EQ(newestDay.size(), 3) << "the day key and its two measurements";
    EXPECT_EQ(newestDay.at(1).toMap().value("local_updated_at").toString(), "2024-03-20 21:30:00");
    EXPECT_EQ(newestDay.at(1).toMap().value("weight").toString(), "59.5");
    EXPECT_GT(newestDay.at(1).toMap().value("data_id").toLongLong(), 0);

    // The next batch of days starts at the first day the phone appended.
    EXPECT_EQ(daysOf(page("2024-03-10")), QStringList({"2024-03-10", "2024-03-09"}));
    EXPECT_EQ(page("2024-01-01").value("data_nums").toInt(), 0);
}

TEST_F(HistoryRoutesTest, DeletingRemovesOneMeasurementOfThePersonOnly)
{
    const QList<qint64> ids = uploadDays(2);
    ASSERT_EQ(ids.size(), 3);
    const ApiReply done = put(QStringLiteral("v5/measurements/delete_history.json"),
                              with({{"measurement_id", QString::number(ids.last())}}));
    EXPECT_EQ(done.code(), ApiReply::Success) << done.body().toStdString();
    const QVariantList day = page("2024-03-20").value("measurements").toList().first().toList();
    EXPECT_EQ(day.size(), 2) << "one measurement of the day is left";

    EXPECT_EQ(put(QStringLiteral("v5/measurements/delete_history.json"), with({{"measurement_id", QString::number(ids.last())}})).code(),
              ApiReply::NotFound);

    const QString otherKey = signUp(QStringLiteral("13800000012"));
    EXPECT_EQ(put(QStringLiteral("v5/measurements/delete_history.json"),
                  {{"terminal_user_session_key", otherKey}, {"user_id", QString::number(userId)},
                   {"measurement_id", QString::number(ids.first())}}).code(),
              ApiReply::Forbidden);
    EXPECT_EQ(page("2024-03-20").value("data_nums").toInt(), 2) << "nothing of another account goes";
}

} // namespace
