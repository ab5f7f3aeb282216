// The mood-diary paths of the dev server: upload, edit, delete and list a user's entries, the
// linked measurement, and the weather service; who may do what, and broken input.
#include "DevServerFixture.h"

#include <QJsonArray>

namespace {

using DiaryFields = QList<QPair<QString, QString>>;

struct DiaryAccount
{
    QString key;
    qint64 id = 0;
};

QJsonObject diaryRecord(qint64 userId, const QString& at, const QString& content = QStringLiteral("好心情"))
{
    return {{"user_id", QString::number(userId)}, {"measurement_id", "0"}, {"weather_type", "2"},
            {"mood_type", "3"},                   {"content", content},    {"local_created_at", at}};
}

QString diariesJson(const QJsonArray& records)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"diaries", records}}).toJson());
}

class MoodDiaryRoutesTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        owner = account(QStringLiteral("13800000031"));
        stranger = account(QStringLiteral("13800000032"));
    }

    DiaryAccount account(const QString& login)
    {
        DiaryAccount made{signUp(login), 0};
        made.id = userIdOf(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", made.key}}));
        return made;
    }

    ApiReply uploadAs(const DiaryAccount& by, const QJsonArray& records)
    {
        return post(QStringLiteral("v5/diaries.json"), {{"terminal_user_session_key", by.key}, {"json", diariesJson(records)}});
    }
    QVariantList listOf(const DiaryAccount& by, qint64 userId)
    {
        return data(put(QStringLiteral("v5/diaries/list.json"),
                        {{"terminal_user_session_key", by.key}, {"user_id", QString::number(userId)}}))
            .value("diaries")
            .toList();
    }

    DiaryAccount owner;
    DiaryAccount stranger;
};

} // namespace

TEST_F(MoodDiaryRoutesTest, UploadedEntriesAreListedNewestFirstWithTheirIds)
{
    const ApiReply uploaded = uploadAs(owner, {diaryRecord(owner.id, "2015-07-04 09:00:00"), diaryRecord(owner.id, "2015-07-05 21:00:00")});
    ASSERT_EQ(uploaded.code(), ApiReply::Success) << uploaded.body().toStdString();
    const QVariantList ids = data(uploaded).value("diary_ids").toList();
    ASSERT_EQ(ids.size(), 2);
    EXPECT_GT(ids.at(1).toLongLong(), ids.at(0).toLongLong());
    const QVariantList listed = listOf(owner, owner.id);
    ASSERT_EQ(listed.size(), 2);
    const QVariantMap newest = listed.at(0).toMap();
    EXPECT_EQ(newest.value("local_created_at"), "2015-07-05 21:00:00");
    EXPECT_EQ(newest.value("diary_id"), ids.at(1).toString());
    EXPECT_EQ(newest.value("content"), "好心情");
    EXPECT_EQ(newest.value("mood_type"), "3");
}

TEST_F(MoodDiaryRoutesTest, EditingAndDeletingAreTheHouseholdsAlone)
{
    const qint64 id = data(uploadAs(owner, {diaryRecord(owner.id, "2015-07-05 21:00:00")})).value("diary_ids").toList().at(0).toLongLong();
    const QString edit = diariesJson({QJsonObject{{"diary_id", QString::number(id)}, {"content", "改了"}}});
    EXPECT_EQ(post(QStringLiteral("v5/diaries/update_diary.json"), {{"terminal_user_session_key", stranger.key}, {"json", edit}}).code(),
              ApiReply::Forbidden);
    EXPECT_EQ(put(QStringLiteral("v5/diaries/delete.json"), {{"terminal_user_session_key", stranger.key}, {"diary_id", QString::number(id)}})
                  .code(),
              ApiReply::Forbidden);
    EXPECT_EQ(uploadAs(stranger, {diaryRecord(owner.id, "2015-07-05 22:00:00")}).code(), ApiReply::Forbidden);
    EXPECT_EQ(put(QStringLiteral("v5/diaries/list.json"),
                  {{"terminal_user_session_key", stranger.key}, {"user_id", QString::number(owner.id)}})
                  .code(),
              ApiReply::Forbidden);

    ASSERT_EQ(post(QStringLiteral("v5/diaries/update_diary.json"), {{"terminal_user_session_key", owner.key}, {"json", edit}}).code(),
              ApiReply::Success);
    EXPECT_EQ(listOf(owner, owner.id).at(0).toMap().value("content"), "改了");
    ASSERT_EQ(put(QStringLiteral("v5/diaries/delete.json"), {{"terminal_user_session_key", owner.key}, {"diary_id", QString::number(id)}})
                  .code(),
              ApiReply::Success);
    EXPECT_TRUE(listOf(owner, owner.id).isEmpty());
    // Gone: a second delete or an edit finds it not there, whoever asks; it is not another's.
    for (const DiaryAccount* asking : {&owner, &stranger}) {
        EXPECT_EQ(put(QStringLiteral("v5/diaries/delete.json"),
                      {{"terminal_user_session_key", asking->key}, {"diary_id", QString::number(id)}})
                      .code(),
                  ApiReply::NotFound);
        EXPECT_EQ(post(QStringLiteral("v5/diaries/update_diary.json"), {{"terminal_user_session_key", asking->key}, {"json", edit}})
                      .code(),
                  ApiReply::NotFound);
    }
}

TEST_F(MoodDiaryRoutesTest, BrokenUploadsAreRefusedAndStoreNothing)
{
    struct Case {
        const char* name;
        QString json;
        int code;
    };
    QJsonObject noContent = diaryRecord(owner.id, "2015-07-05 21:00:00", "");
    QJsonObject mood11 = diaryRecord(owner.id, "2015-07-05 21:00:00");
    mood11["mood_type"] = "11";
    QJsonObject badStamp = diaryRecord(owner.id, "2015-07-05T21:00");
    const QList<Case> cases{
        {"not JSON", "{\"diaries\": [", ApiReply::MalformedRequest},
        {"no list", "{\"diaries\": {}}", ApiReply::MalformedRequest},
        {"empty text", diariesJson({noContent}), ApiReply::MalformedRequest},
        {"mood 11", diariesJson({mood11}), ApiReply::MalformedRequest},
        {"a time that is no stamp", diariesJson({badStamp}), ApiReply::MalformedRequest},
        {"501 characters", diariesJson({diaryRecord(owner.id, "2015-07-05 21:00:00", QString(501, QChar(u'字')))}),
         ApiReply::MalformedRequest},
        {"one good, one bad: neither", diariesJson({diaryRecord(owner.id, "2015-07-05 21:00:00"), mood11}),
         ApiReply::MalformedRequest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(post(QStringLiteral("v5/diaries.json"), {{"terminal_user_session_key", owner.key}, {"json", c.json}}).code(), c.code);
    }
    EXPECT_EQ(post(QStringLiteral("v5/diaries.json"), {{"terminal_user_session_key", owner.key}}).code(), ApiReply::MissingField);
    EXPECT_EQ(post(QStringLiteral("v5/diaries.json"), {{"json", diariesJson({diaryRecord(owner.id, "2015-07-05 21:00:00")})}}).code(),
              ApiReply::NotSignedIn);
    EXPECT_TRUE(listOf(owner, owner.id).isEmpty());
}

TEST_F(MoodDiaryRoutesTest, TheLinkedMeasurementGoesToThoseWhoMayReadIt)
{
    const QJsonObject entry{{"user_id", QString::number(owner.id)}, {"weight", "61.0"}, {"bodyfat", "20.5"},
                            {"bmr", "150"}, {"bone", "25"}, {"score", "88"},
                            {"local_updated_at", "2015-07-05 08:00:00"}, {"uuid", "m-1"}};
    const ApiReply uploaded = post(QStringLiteral("v5/measurements/synchronize.json"),
                                   {{"terminal_user_session_key", owner.key},
                                    {"json", QString::fromUtf8(QJsonDocument(QJsonObject{{"measurements", QJsonArray{entry}}}).toJson())}});
    ASSERT_EQ(uploaded.code(), ApiReply::Success) << uploaded.body().toStdString();
    const QString id = QString::number(data(uploaded).value("measurements").toList().value(0).toMap().value("measurement").toMap().value("data_id").toLongLong());
    const QVariant mine = data(put(QStringLiteral("v5/measurements/single.json"),
                                   {{"terminal_user_session_key", owner.key}, {"measurement_id", id}}))
                              .value("measurements");
    ASSERT_EQ(mine.typeId(), QMetaType::QVariantMap) << id.toStdString();
    EXPECT_EQ(mine.toMap().value("weight"), "61.0");
    for (const char* key : {"sinew", "protein", "gender", "birthday", "height", "waistline", "hip", "category_type"})
        EXPECT_TRUE(mine.toMap().contains(key)) << key;
    const QVariant theirs = data(put(QStringLiteral("v5/measurements/single.json"),
                                     {{"terminal_user_session_key", stranger.key}, {"measurement_id", id}}))
                                .value("measurements");
    EXPECT_EQ(theirs.typeId(), QMetaType::QString);
}

TEST_F(MoodDiaryRoutesTest, TheWeatherServiceAnswersAWellFormedAsk)
{
    const auto ask = [this](const QByteArray& query) {
        return Json::parse(server->answer("GET", "/telematics/v3/weather?" + query, QByteArray(), QByteArray()).body()).toMap();
    };
    const QVariantMap answered = ask("location=116.404000,39.915000&output=json&ak=0123456789abcdef0123456789abcdef");
    EXPECT_EQ(answered.value("results").toList().value(0).toMap().value("weather_data").toList().value(0).toMap().value("weather"),
              "多云转晴");
    EXPECT_TRUE(ask("location=116.404000,39.915000&output=json&ak=short").value("results").toList().isEmpty());
    EXPECT_TRUE(ask("location=nowhere&output=json&ak=0123456789abcdef0123456789abcdef").value("results").toList().isEmpty());
}
