// Scales, measurements, the cloud store's stand-in, and what survives a restart.
#include "DevServerFixture.h"

#include <QJsonArray>

#include <algorithm>
#include <functional>

namespace {

using Fields = QList<QPair<QString, QString>>;

QString measurementsJson(const QList<QJsonObject>& entries)
{
    QJsonArray list;
    for (const QJsonObject& entry : entries)
        list.append(entry);
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"measurements", list}}).toJson(QJsonDocument::Indented));
}

QJsonObject entry(qint64 userId, const char* when, const char* weight, const char* uuid, const char* bodyfat = "20.0")
{
    return {{"id", "7"}, {"user_id", QString::number(userId)}, {"weight", weight}, {"bodyfat", bodyfat},
            {"local_updated_at", when}, {"uuid", uuid}, {"new_revision", "iphone"}, {"resistance", "480"}};
}

} // namespace

class SignedInDevServerTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        key = signUp(QStringLiteral("13800000001"));
        userId = userIdOf(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", key}}));
        ASSERT_GT(userId, 0);
    }

    Fields withKey(Fields fields) const
    {
        fields.append({"terminal_user_session_key", key});
        return fields;
    }
    QVariantList devices()
    {
        return data(post(QStringLiteral("v5/users/session_sign_in.json"), withKey({})))
            .value(QStringLiteral("user")).toMap().value(QStringLiteral("devices")).toList();
    }
    ApiReply upload(const QList<QJsonObject>& entries)
    {
        return post(QStringLiteral("v5/measurements/synchronize.json"), withKey({{"json", measurementsJson(entries)}}));
    }
    static QVariantList answered(const ApiReply& reply)
    {
        QVariantList out;
        for (const QVariant& item : data(reply).value(QStringLiteral("measurements")).toList())
            out << item.toMap().value(QStringLiteral("measurement"));
        return out;
    }

    QString key;
    qint64 userId = 0;
};

TEST_F(SignedInDevServerTest, BindingRenamingAndUnbindingAScale)
{
    const ApiReply typeBefore = get(QStringLiteral("v5/commons/get_scale_type_for_mac.json"), withKey({{"mac", "c8:fd:19:a1:b2:c3"}}));
    EXPECT_TRUE(NullMarker::is(data(typeBefore).value(QStringLiteral("scale_type"))));

    const ApiReply saved = post(QStringLiteral("v5/commons/save_device.json"),
                                withKey({{"user_id", QString::number(userId)}, {"mac", "c8:fd:19:a1:b2:c3"},
                                         {"scale_type", "10"}, {"actual_device_type", "KM86S"}, {"demo", ""}}));
    ASSERT_TRUE(envelope(saved).isSuccess());
    EXPECT_EQ(data(saved).value(QStringLiteral("mac")).toString(), QStringLiteral("C8:FD:19:A1:B2:C3"));
    EXPECT_EQ(data(saved).value(QStringLiteral("scale_type")).toInt(), 10);
    EXPECT_EQ(data(saved).value(QStringLiteral("actual_scale_type")).toInt(), 10);

    post(QStringLiteral("v5/commons/save_device.json"),
         withKey({{"mac", "C8:FD:19:A1:B2:C3"}, {"scale_type", "10"}, {"actual_device_type", "10"}, {"demo", "卧室"}}));
    const QVariantList bound = devices();
    ASSERT_EQ(bound.size(), 1);
    EXPECT_EQ(bound.at(0).toMap().value(QStringLiteral("demo")).toString(), QStringLiteral("卧室"));
    EXPECT_EQ(data(get(QStringLiteral("v5/commons/get_scale_type_for_mac.json"), withKey({{"mac", "C8:FD:19:A1:B2:C3"}})))
                  .value(QStringLiteral("scale_type")).toInt(),
              10);

    EXPECT_EQ(post(QStringLiteral("v5/commons/save_device.json"), withKey({{"mac", "AA"}, {"scale_type", "ten"}})).code(),
              ApiReply::MalformedRequest);
    EXPECT_TRUE(envelope(put(QStringLiteral("v5/commons/delete_device.json"), withKey({{"mac", "c8:fd:19:a1:b2:c3"}}))).isSuccess());
    EXPECT_TRUE(devices().isEmpty());
}

TEST_F(SignedInDevServerTest, UploadAnswersServerIdsOnceEvenWhenRetried)
{
    const ApiReply first = upload({entry(userId, "2024-02-10 08:00:00", "62.5", "AAAAAAAAAA1707523200"),
                                   entry(userId, "2024-02-11 08:00:00", "62.1", "BBBBBBBBBB1707609600")});
    ASSERT_TRUE(envelope(first).isSuccess()) << first.body().toStdString();
    const QVariantList ids = answered(first);
    ASSERT_EQ(ids.size(), 2);
    EXPECT_NE(ids.at(0).toMap().value("data_id"), ids.at(1).toMap().value("data_id"));
    EXPECT_EQ(ids.at(0).toMap().value("local_updated_at").toString(), QStringLiteral("2024-02-10 08:00:00"));
    EXPECT_EQ(ids.at(0).toMap().value("user_id").toLongLong(), userId);
    EXPECT_EQ(ids.at(0).toMap().value("total_nums").toInt(), 1);
    EXPECT_TRUE(ids.at(0).toMap().contains("left_nums"));

    // The reply was lost and the phone sends the second one again with a new one.
    const QVariantList retried = answered(upload({entry(userId, "2024-02-11 08:00:00", "62.1", "BBBBBBBBBB1707609600"),
                                                  entry(userId, "2024-02-12 08:00:00", "61.9", "CCCCCCCCCC1707696000")}));
    ASSERT_EQ(retried.size(), 2);
    EXPECT_EQ(retried.at(0).toMap().value("data_id"), ids.at(1).toMap().value("data_id"));

    const QVariantList all = data(get(QStringLiteral("v5/measurements.json"),
                                      withKey({{"user_id", QString::number(userId)}, {"new_revision", "iphone"}})))
                                 .value(QStringLiteral("measurements")).toList();
    EXPECT_EQ(all.size(), 3);
}

TEST_F(SignedInDevServerTest, DownloadGivesTheNewestOrTheChangesSinceATime)
{
    upload({entry(userId, "2024-02-11 08:00:00", "62.1", "B1"), entry(userId, "2024-02-10 08:00:00", "62.5", "A1")});
    const auto download = [&](const Fields& fields) {
        Fields request = withKey(fields);
        request.append({"user_id", QString::number(userId)});
        return data(get(QStringLiteral("v5/measurements.json"), request));
    };
    const QVariantMap newest = download({{"last", "1"}}).value(QStringLiteral("measurements")).toMap();
    EXPECT_EQ(newest.value("weight").toString(), QStringLiteral("62.1"));
    EXPECT_EQ(newest.value("resistance").toString(), QStringLiteral("480"));
    EXPECT_FALSE(newest.contains("id"));

    const QVariantMap since = download({{"local_updated_at", "2024-02-10 12:00:00"}});
    EXPECT_EQ(since.value(QStringLiteral("data_nums")).toInt(), 1);
    EXPECT_EQ(since.value(QStringLiteral("measurements")).toList().value(0).toMap().value("measurement").toMap()
                  .value("weight").toString(),
              QStringLiteral("62.1"));

    // Every measurement, newest first: of a day's weighings the newest comes first.
    upload({entry(userId, "2024-02-11 07:00:00", "62.9", "B0"), entry(userId, "2024-02-11 21:00:00", "61.8", "B2")});
    QStringList order;
    for (const QVariant& item : download({{"local_updated_at", "0"}}).value(QStringLiteral("measurements")).toList())
        order << item.toMap().value("measurement").toMap().value("local_updated_at").toString();
    EXPECT_EQ(order, (QStringList{"2024-02-11 21:00:00", "2024-02-11 08:00:00", "2024-02-11 07:00:00", "2024-02-10 08:00:00"}));

    // A user without measurements has a null newest one.
    const QString otherKey = signUp(QStringLiteral("13800000002"));
    const qint64 otherId = userIdOf(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", otherKey}}));
    const QVariantMap none = data(get(QStringLiteral("v5/measurements.json"),
                                      {{"terminal_user_session_key", otherKey}, {"user_id", QString::number(otherId)}, {"last", "1"}}));
    EXPECT_TRUE(NullMarker::is(none.value(QStringLiteral("measurements"))));
    // Nobody reads another account's measurements.
    EXPECT_EQ(get(QStringLiteral("v5/measurements.json"),
                  {{"terminal_user_session_key", otherKey}, {"user_id", QString::number(userId)}, {"last", "1"}}).code(),
              ApiReply::Forbidden);
}

// A history is written row by row as it is read; the app's reader relies on its bytes being those
// of the whole document written at once: the same keys in the same order, numbers and texts in
// the same form, and no separator lost where one piece of the answer ends and the next begins.
TEST_F(SignedInDevServerTest, AHistoryComesInTheBytesOfItsWholeDocument)
{
    // Every kind of value the phone sends, and texts the writer escapes.
    QJsonObject unusual = entry(userId, "2024-02-10 08:00:00", "62.5", "ODD1", "21.3");
    unusual.insert("resistance", 480);
    unusual.insert("visceral_fat", 7.25);
    unusual.insert("scale_serial", 9007199254740992.0);
    unusual.insert("muscle", QJsonValue::Null);
    unusual.insert("demo", QStringLiteral("卧室 \"秤\" a\\b / 🙂"));
    unusual.insert("Zone", "upper-case keys sort first");
    const struct
    {
        const char* name;
        QList<QJsonObject> uploaded;
        int copies;  // rows written beside the server after the upload, each an hour earlier
        int expected;
    } cases[] = {
        {"no weighing", {}, 0, 0},
        {"one weighing of every kind of value", {unusual}, 0, 1},
        {"a day's weighings, the newest first",
         {entry(userId, "2024-02-11 07:00:00", "62.9", "D1"), entry(userId, "2024-02-11 21:00:00", "61.8", "D2")}, 0, 2},
        {"years of weighings, written in many pieces", {unusual}, 3000, 3001},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DevServerMember owner = member(QStringLiteral("1390000000%1").arg(round++));
        QList<QJsonObject> entries;
        for (QJsonObject uploaded : c.uploaded) {
            uploaded.insert("user_id", QString::number(owner.id));
            uploaded.insert("uuid", uploaded.value("uuid").toString() + owner.login);
            entries << uploaded;
        }
        if (!entries.isEmpty()) {
            const ApiReply stored = post(QStringLiteral("v5/measurements/synchronize.json"),
                                         {{"terminal_user_session_key", owner.key}, {"json", measurementsJson(entries)}});
            ASSERT_TRUE(envelope(stored).isSuccess()) << stored.body().toStdString();
        }
        if (c.copies > 0)
            ASSERT_TRUE(server->context().database.execute(
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                               " INSERT INTO measurements (user_id, account_id, uuid, local_updated_at, entry)"
                               " SELECT m.user_id, m.account_id, m.uuid || '-' || i,"
                               " datetime(m.local_updated_at, '-' || i || ' hours'), m.entry"
                               " FROM n, (SELECT * FROM measurements WHERE user_id = ?) m"),
                {c.copies, owner.id}));

        const QByteArray body = get(QStringLiteral("v5/measurements.json"),
                                    {{"terminal_user_session_key", owner.key}, {"user_id", QString::number(owner.id)},
                                     {"local_updated_at", "2000-01-01 00:00:00"}})
                                    .body();
        QJsonParseError error{};
        const QJsonObject data = QJsonDocument::fromJson(body, &error).object().value("data").toObject();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        EXPECT_EQ(body, ApiReply::success(data).body());
        const QJsonArray rows = data.value("measurements").toArray();
        EXPECT_EQ(data.value("data_nums").toInt(), c.expected);
        ASSERT_EQ(rows.size(), c.expected);
        QStringList times;
        for (const QJsonValue& row : rows)
            times << row.toObject().value("measurement").toObject().value("local_updated_at").toString();
        QStringList newestFirst = times;
        std::sort(newestFirst.begin(), newestFirst.end(), std::greater<>());
        EXPECT_EQ(times, newestFirst);
        if (c.uploaded.size() == 1) {
            const QJsonObject newest = rows.first().toObject().value("measurement").toObject();
            EXPECT_EQ(newest.value("demo").toString(), unusual.value("demo").toString());
            EXPECT_EQ(newest.value("resistance").toInt(), 480);
            EXPECT_EQ(newest.value("user_id").toInteger(), owner.id);
            EXPECT_GT(newest.value("data_id").toInteger(), 0);
            EXPECT_FALSE(newest.contains("id")) << "the phone's own row id is not sent back";
        }
    }
}

TEST_F(SignedInDevServerTest, AnUploadWithOneBadEntryStoresNothing)
{
    const qint64 otherId = userIdOf(post(QStringLiteral("v5/users/session_sign_in.json"),
                                         {{"terminal_user_session_key", signUp(QStringLiteral("13800000002"))}}));
    const struct { const char* name; QString json; int code; } cases[] = {
        {"json is not JSON", QStringLiteral("{\"measurements\": ["), ApiReply::MalformedRequest},
        {"no list", QStringLiteral("{\"measurements\": {}}"), ApiReply::MalformedRequest},
        {"entry without a time", measurementsJson({entry(userId, "", "60.0", "X1")}), ApiReply::MissingField},
        {"another account's user", measurementsJson({entry(userId, "2024-02-10 08:00:00", "60.0", "X2"),
                                                     entry(otherId, "2024-02-10 08:00:00", "60.0", "X3")}),
         ApiReply::Forbidden},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(post(QStringLiteral("v5/measurements/synchronize.json"), withKey({{"json", c.json}})).code(), c.code);
    }
    const QVariantMap stored = data(get(QStringLiteral("v5/measurements.json"), withKey({{"user_id", QString::number(userId)}})));
    EXPECT_EQ(stored.value(QStringLiteral("data_nums")).toInt(), 0);
}

TEST_F(SignedInDevServerTest, UploadsTheServerCannotStoreAreRefusedWithTheirReason)
{
    const QString otherKey = signUp(QStringLiteral("13800000002"));
    const qint64 otherId = userIdOf(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", otherKey}}));
    ASSERT_TRUE(envelope(post(QStringLiteral("v5/measurements/synchronize.json"),
                              {{"terminal_user_session_key", otherKey},
                               {"json", measurementsJson({entry(otherId, "2024-02-10 08:00:00", "70.0", "THEIRS")})}}))
                    .isSuccess());
    const auto with = [&](const char* key, const QJsonValue& value) {
        QJsonObject changed = entry(userId, "2024-02-10 08:00:00", "60.0", "MINE");
        if (value.isUndefined())
            changed.remove(QString::fromLatin1(key));
        else
            changed.insert(QString::fromLatin1(key), value);
        return changed;
    };
    const struct { const char* name; QJsonObject entry; int code; } cases[] = {
        {"no body fat", with("bodyfat", QJsonValue::Undefined), ApiReply::MissingField},
        {"body fat null", with("bodyfat", QJsonValue::Null), ApiReply::MissingField},
        {"no weight", with("weight", QJsonValue::Undefined), ApiReply::MissingField},
        {"body fat not a number", with("bodyfat", "twenty"), ApiReply::MalformedRequest},
        {"another account's uuid", with("uuid", "THEIRS"), ApiReply::AlreadyTaken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ApiReply reply = upload({c.entry});
        EXPECT_EQ(reply.code(), c.code) << reply.body().toStdString();
    }
    EXPECT_EQ(data(get(QStringLiteral("v5/measurements.json"), withKey({{"user_id", QString::number(userId)}})))
                  .value(QStringLiteral("data_nums")).toInt(),
              0);
}

TEST_F(SignedInDevServerTest, ARowOfADeletedMemberHoldsBackNoneSentWithIt)
{
    const ApiReply member = post(QStringLiteral("v5/user_profiles/save.json"),
                                 withKey({{"user_id", ""}, {"nick_name", "爸爸"}, {"gender", "1"}, {"height", "175"},
                                          {"birthday", "1960-01-02"}}));
    const qint64 memberId = data(member).value(QStringLiteral("user")).toMap().value(QStringLiteral("id")).toLongLong();
    ASSERT_GT(memberId, 0);
    ASSERT_TRUE(envelope(put(QStringLiteral("v5/users/delete_second_level_users.json"),
                             withKey({{"user_id", QString::number(memberId)}}))).isSuccess());

    // Weighed before the deletion and still unsent, with a later weighing of the account's own.
    const ApiReply reply = upload({entry(memberId, "2024-02-10 08:00:00", "80.0", "GONE1"),
                                   entry(userId, "2024-02-10 09:00:00", "60.0", "MINE1")});
    ASSERT_TRUE(envelope(reply).isSuccess()) << reply.body().toStdString();
    const QVariantList rows = answered(reply);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toMap().value("data_id").toLongLong(), 0) << "not stored";
    EXPECT_GT(rows.at(1).toMap().value("data_id").toLongLong(), 0);

    EXPECT_EQ(upload({entry(memberId, "2024-02-11 08:00:00", "80.0", "GONE2")}).code(), ApiReply::Forbidden);
    EXPECT_EQ(data(get(QStringLiteral("v5/measurements.json"), withKey({{"user_id", QString::number(userId)}})))
                  .value(QStringLiteral("data_nums")).toInt(),
              1);
}

TEST_F(SignedInDevServerTest, ADeletedMemberTakesHisWeighingsHisRankAndHisCirclesAlong)
{
    const ApiReply member = post(QStringLiteral("v5/user_profiles/save.json"),
                                 withKey({{"user_id", ""}, {"nick_name", "爸爸"}, {"gender", "1"}, {"height", "175"},
                                          {"birthday", "1960-01-02"}}));
    const qint64 memberId = data(member).value(QStringLiteral("user")).toMap().value(QStringLiteral("id")).toLongLong();
    ASSERT_GT(memberId, 0);
    ASSERT_TRUE(envelope(upload({entry(memberId, "2024-02-10 08:00:00", "80.0", "DAD1", "30.0")})).isSuccess());
    const auto circleMembers = [&] {
        return data(get(QStringLiteral("v5/healths/club_detail.json"), withKey({{"user_id", QString::number(userId)},
                                                                                 {"club_id", "9001"}})))
            .value("member_count")
            .toInt();
    };
    const int before = circleMembers();
    ASSERT_TRUE(envelope(post(QStringLiteral("v5/healths/club_join_exit_save.json"),
                              withKey({{"user_id", QString::number(memberId)}, {"club_id", "9001"},
                                       {"request_flag", "1"}, {"role_type", "0"}})))
                    .isSuccess());
    ASSERT_EQ(circleMembers(), before + 1);

    ASSERT_TRUE(envelope(put(QStringLiteral("v5/users/delete_second_level_users.json"),
                             withKey({{"user_id", QString::number(memberId)}}))).isSuccess());
    EXPECT_EQ(circleMembers(), before) << "he left the circle with his row";
    // The account's own weighing is ranked among the living alone.
    const QVariantMap ranked = answered(upload({entry(userId, "2024-02-10 09:00:00", "60.0", "MINE1", "20.0")})).value(0).toMap();
    EXPECT_EQ(ranked.value("total_nums").toInt(), 1);
    EXPECT_EQ(ranked.value("left_nums").toInt(), 1);
}

TEST_F(SignedInDevServerTest, EveryStoredUploadIsRankedAndNeverAtZeroAndTheNewestDownloadSaysTheSame)
{
    const auto rankOf = [&](const ApiReply& reply) {
        const QVariantMap first = answered(reply).value(0).toMap();
        return QStringLiteral("%1/%2").arg(first.value("left_nums").toInt()).arg(first.value("total_nums").toInt());
    };
    EXPECT_EQ(rankOf(upload({entry(userId, "2024-02-10 08:00:00", "60.0", "R1", "30.0")})), QStringLiteral("1/1"))
        << "alone";
    for (const auto& [login, fat] : {std::pair{"13800000002", "15.0"}, std::pair{"13800000003", "25.0"}}) {
        const QString otherKey = signUp(QString::fromLatin1(login));
        const qint64 otherId = userIdOf(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", otherKey}}));
        post(QStringLiteral("v5/measurements/synchronize.json"),
             {{"terminal_user_session_key", otherKey},
              {"json", measurementsJson({entry(otherId, "2024-02-10 08:00:00", "60.0", login, fat)})}});
    }
    const struct { const char* name; const char* when; const char* fat; const char* rank; } cases[] = {
        {"the fattest of three", "2024-02-11 08:00:00", "30.0", "1/3"},
        {"in the middle", "2024-02-12 08:00:00", "20.0", "2/3"},
        {"level with another", "2024-02-13 08:00:00", "25.0", "2/3"},
        {"the leanest", "2024-02-14 08:00:00", "10.0", "3/3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rankOf(upload({entry(userId, c.when, "60.0", c.when, c.fat)})), QString::fromLatin1(c.rank));
        // A phone that signs in later reads the same place beside the newest measurement.
        const QVariantMap newest = data(get(QStringLiteral("v5/measurements.json"),
                                            withKey({{"user_id", QString::number(userId)}, {"last", "1"}})));
        EXPECT_EQ(newest.value("measurements").toMap().value("local_updated_at").toString(), QString::fromLatin1(c.when));
        EXPECT_EQ(QStringLiteral("%1/%2").arg(newest.value("left_nums").toInt()).arg(newest.value("total_nums").toInt()),
                  QString::fromLatin1(c.rank));
    }
}

TEST_F(SignedInDevServerTest, PicturesGoToTheStoreWithATokenAndComeBackUnderTheHostUrl)
{
    const QVariantMap token = data(put(QStringLiteral("v5/commons/get_upload_token.json"), withKey({{"upload_type", "food"}})));
    const QString hostUrl = token.value(QStringLiteral("host_url")).toString();
    EXPECT_EQ(hostUrl, QStringLiteral("http://127.0.0.1:9/files/"));
    const auto put = [&](const QString& uploadToken) {
        const QByteArray body = "--q\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\n" + uploadToken.toUtf8()
                                + "\r\n--q\r\nContent-Disposition: form-data; name=\"file\"; filename=\"file\"\r\n"
                                  "Content-Type: image/jpeg\r\n\r\nJPEGDATA\r\n--q--\r\n";
        return server->answer("POST", "/upload", "multipart/form-data; boundary=q", body);
    };
    EXPECT_EQ(put(QStringLiteral("forged")).httpStatus(), 401);
    const ApiReply stored = put(token.value(QStringLiteral("upload_token")).toString());
    ASSERT_EQ(stored.httpStatus(), 200);
    const QString objectKey = Json::parse(stored.body()).toMap().value(QStringLiteral("key")).toString();
    ASSERT_FALSE(objectKey.isEmpty());
    const ApiReply file = server->answer("GET", QUrl(hostUrl + objectKey).path().toUtf8(), QByteArray(), QByteArray());
    EXPECT_EQ(file.body(), "JPEGDATA");

    EXPECT_EQ(file.contentType(), "image/jpeg");

    // The community token serves the same store; a page comes back as bytes, not as a page.
    const QString uptoken = data(get(QStringLiteral("v5/files/uptoken.json"), withKey({}))).value(QStringLiteral("uptoken")).toString();
    const QByteArray page = "--q\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\n" + uptoken.toUtf8()
                            + "\r\n--q\r\nContent-Disposition: form-data; name=\"file\"; filename=\"x.html\"\r\n"
                              "Content-Type: text/html\r\n\r\n<script>alert(1)</script>\r\n--q--\r\n";
    const ApiReply storedPage = server->answer("POST", "/upload", "multipart/form-data; boundary=q", page);
    ASSERT_EQ(storedPage.httpStatus(), 200);
    const QString pageKey = Json::parse(storedPage.body()).toMap().value(QStringLiteral("key")).toString();
    EXPECT_EQ(server->answer("GET", "/files/" + pageKey.toUtf8(), QByteArray(), QByteArray()).contentType(),
              "application/octet-stream");
}

TEST_F(SignedInDevServerTest, ARestartedServerKeepsWhatItAcknowledged)
{
    post(QStringLiteral("v5/commons/save_device.json"), withKey({{"mac", "C8:FD:19:A1:B2:C3"}, {"scale_type", "10"}}));
    const QVariantList ids = answered(upload({entry(userId, "2024-02-10 08:00:00", "62.5", "R1")}));
    ASSERT_EQ(ids.size(), 1);

    restartServer();

    // The same session key, the bound scale, the measurement and its id.
    EXPECT_EQ(devices().size(), 1);
    const QVariantMap newest = data(get(QStringLiteral("v5/measurements.json"),
                                        withKey({{"user_id", QString::number(userId)}, {"last", "1"}})))
                                   .value(QStringLiteral("measurements")).toMap();
    EXPECT_EQ(newest.value("data_id"), ids.at(0).toMap().value("data_id"));
    EXPECT_TRUE(envelope(signIn(QStringLiteral("13800000001"), QStringLiteral("secret1"))).isSuccess());
}

TEST_F(SignedInDevServerTest, ServiceEntriesAnswerDaysPlanChoicesAndTodaysDiary)
{
    upload({entry(userId, "2024-02-11 08:00:00", "62.1", "B1"), entry(userId, "2024-02-10 08:00:00", "62.5", "A1"),
            entry(userId, "2024-02-10 20:00:00", "62.9", "A2")});
    const Fields forUser = withKey({{"user_id", QString::number(userId)}});

    // Each measured day once, newest first.
    EXPECT_EQ(data(get(QStringLiteral("v5/measurements/get_history_dates.json"), forUser)).value("history_dates_ary").toList(),
              (QVariantList{"2024-02-11", "2024-02-10"}));

    const QVariantMap plan = data(get(QStringLiteral("v5/twentyone_plans/user_plan_start.json"), forUser));
    EXPECT_EQ(plan.value("plan_start_date").toString(), "") << "no plan runs here";
    EXPECT_EQ(plan.value("measurements").toList().size(), 3);
    EXPECT_FALSE(plan.value("plan").toList().isEmpty());
    EXPECT_FALSE(plan.value("profession").toList().isEmpty());

    const QVariantMap day = data(put(QStringLiteral("v5/foods_and_sports/day_start.json"), withKey({{"current_date", "2024-02-12"}})));
    EXPECT_EQ(day.value("current_date").toString(), "2024-02-12");
    EXPECT_EQ(day.value("first_current_date").toString(), "2024-02-12");
    EXPECT_DOUBLE_EQ(day.value("weight").toDouble(), 62.1) << "the newest weighing";
    EXPECT_EQ(day.value("foods").toList().size(), 8);

    // Another account reads neither the days nor the plan; a day must be a date; no key, no diary.
    const QString otherKey = signUp(QStringLiteral("13800000002"));
    const Fields other{{"terminal_user_session_key", otherKey}, {"user_id", QString::number(userId)}};
    EXPECT_EQ(get(QStringLiteral("v5/measurements/get_history_dates.json"), other).code(), ApiReply::Forbidden);
    EXPECT_EQ(get(QStringLiteral("v5/twentyone_plans/user_plan_start.json"), other).code(), ApiReply::Forbidden);
    EXPECT_EQ(put(QStringLiteral("v5/foods_and_sports/day_start.json"), withKey({{"current_date", "2024-02-30"}})).code(),
              ApiReply::MalformedRequest);
    EXPECT_NE(put(QStringLiteral("v5/foods_and_sports/day_start.json"), {{"current_date", "2024-02-12"}}).code(),
              ApiReply::Success);
}

TEST_F(SignedInDevServerTest, MeasuringScreenShortcutsGetAPlanStartAndNoDiaries)
{
    ASSERT_EQ(upload({entry(userId, "2015-05-02 08:00:00", "60.0", "u-1"), entry(userId, "2015-05-03 08:00:00", "59.5", "u-2")}).code(),
              ApiReply::Success);
    const QVariantMap plan = data(get(QStringLiteral("v5/twentyone_plans/quickly_button.json"),
                                      withKey({{"user_id", QString::number(userId)}, {"created_date", "2015-06-01"}})));
    EXPECT_EQ(plan.value("quickly_flag").toInt(), 0);
    EXPECT_EQ(plan.value("measurements").toList().size(), 2);  // the start page has something to show
    EXPECT_EQ(data(get(QStringLiteral("v5/twentyone_plans/flashing.json"), withKey({{"user_id", QString::number(userId)}})))
                  .value("flashing_flag").toInt(),
              0);
    EXPECT_TRUE(data(put(QStringLiteral("v5/diaries/list.json"), withKey({{"user_id", QString::number(userId)}})))
                    .value("diaries").toList().isEmpty());
    // Another account gets no plan of this one; without the session nothing is answered.
    const QString otherKey = signUp(QStringLiteral("13800000003"));
    EXPECT_EQ(get(QStringLiteral("v5/twentyone_plans/quickly_button.json"),
                  {{"terminal_user_session_key", otherKey}, {"user_id", QString::number(userId)}, {"created_date", "2015-06-01"}})
                  .code(),
              ApiReply::Forbidden);
    EXPECT_NE(get(QStringLiteral("v5/twentyone_plans/flashing.json"), {{"user_id", QString::number(userId)}}).code(),
              ApiReply::Success);
}
