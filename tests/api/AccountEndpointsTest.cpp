// The profile save, built from a household member's record, and the goal save.
#include "EndpointTestFixture.h"

#include "api/QuenvarClient.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/NullMarker.h"

#include "api/HeadImageFile.h"

#include "probes/DiskWaitCounter.h"

#include <QDir>
#include <QImage>

#include <cerrno>
#include <optional>

namespace {

const QString profilePath = QStringLiteral("/api/v5/user_profiles/save.json");

QVariantMap member(const QString& userType)
{
    return {{QStringLiteral("terminal_user_session_key"), QStringLiteral("k3y-of-the-owner")},
            {QStringLiteral("usertype"), userType},
            {QStringLiteral("nick_name"), QStringLiteral("小红")},
            {QStringLiteral("gender"), QStringLiteral("0")},
            {QStringLiteral("height"), QStringLiteral("160")},
            {QStringLiteral("birthday"), QStringLiteral("1992-03-04")},
            {QStringLiteral("waistline"), QStringLiteral("70")},
            {QStringLiteral("hip"), QStringLiteral("90")},
            {QStringLiteral("serverID"), QStringLiteral("77")},
            {QStringLiteral("infoServerid"), QStringLiteral("12")}};
}

QVariantMap memberWith(const QString& userType, const QVariantMap& changes, const QStringList& removed = {})
{
    QVariantMap record = member(userType);
    record.insert(changes);
    for (const QString& key : removed)
        record.remove(key);
    return record;
}

void writeHeadImage()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QDir().mkpath(AppHome::documentsPath());
    ASSERT_TRUE(image.save(AppHome::documentFilePath(QStringLiteral("default.jpg")), "PNG"));
}

} // namespace

TEST_F(EndpointTest, ProfileSaveNamesAndTypesEachKindOfMember)
{
    const QVariantMap familyFields{{QStringLiteral("nick_name"), QStringLiteral("小红")},
                                   {QStringLiteral("user_profile_type"), QStringLiteral("2")},
                                   {QStringLiteral("category_type"), QStringLiteral("0")}};
    const struct
    {
        const char* name;
        QVariantMap record;
        QVariantMap sent;  // besides gender, height, birthday, waistline, hip and the empty avatar
    } cases[] = {
        {"owner", member(QStringLiteral("0")),
         {{QStringLiteral("account_name"), QStringLiteral("小红")},
          {QStringLiteral("category_type"), QStringLiteral("0")},
          {QStringLiteral("user_id"), QStringLiteral("77")}}},
        {"family member", member(QStringLiteral("1")),
         [&] { QVariantMap m = familyFields; m.insert(QStringLiteral("user_id"), QStringLiteral("77")); return m; }()},
        {"baby", member(QStringLiteral("3")),
         {{QStringLiteral("nick_name"), QStringLiteral("小红")},
          {QStringLiteral("user_profile_type"), QStringLiteral("2")},
          {QStringLiteral("category_type"), QStringLiteral("1")},
          {QStringLiteral("user_id"), QStringLiteral("77")}}},
        {"no server id", memberWith(QStringLiteral("1"), {}, {QStringLiteral("serverID")}),
         [&] { QVariantMap m = familyFields; m.insert(QStringLiteral("user_id"), QStringLiteral("")); return m; }()},
        {"null server id, a sign and the head-image flag",
         memberWith(QStringLiteral("1"), {{QStringLiteral("serverID"), NullMarker::value()},
                                          {QStringLiteral("sign"), QStringLiteral("加油")},
                                          {QStringLiteral("avatar_have_flag"), QStringLiteral("1")}}),
         [&] {
             QVariantMap m = familyFields;
             m.insert(QStringLiteral("user_id"), QStringLiteral(""));
             m.insert(QStringLiteral("sign"), QStringLiteral("加油"));
             m.insert(QStringLiteral("avatar_have_flag"), QStringLiteral("1"));
             return m;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->on("POST", profilePath, ScriptedReply::envelope(20000, QVariantMap{{QStringLiteral("user"), QVariantMap()}}));
        ClientCompletionRecorder recorder;
        QuenvarClient::sharedClient()->Upload_UserProfile(c.record, recorder.block());
        ASSERT_TRUE(recorder.wait());

        QVariantMap expected = c.sent;
        expected.insert(QStringLiteral("gender"), QStringLiteral("0"));
        expected.insert(QStringLiteral("height"), QStringLiteral("160"));
        expected.insert(QStringLiteral("birthday"), QStringLiteral("1992-03-04"));
        expected.insert(QStringLiteral("waistline"), QStringLiteral("70"));
        expected.insert(QStringLiteral("hip"), QStringLiteral("90"));
        expected.insert(QStringLiteral("avatar"), QStringLiteral(""));
        const RecordedRequest request = server->lastRequest();
        EXPECT_EQ(request.contentType(), "application/x-www-form-urlencoded");
        EXPECT_EQ(ownFields(request), fieldsOf(expected));
        EXPECT_EQ(request.field(QStringLiteral("terminal_user_session_key")), sessionKey());
    }
}

TEST_F(EndpointTest, ProfileSaveTakesTheMultipartRoadByTheFileNotTheFlag)
{
    writeHeadImage();
    server->on("POST", profilePath, ScriptedReply::envelope(20000));
    ClientCompletionRecorder recorder;
    QuenvarClient::sharedClient()->Upload_UserProfile(
        memberWith(QStringLiteral("0"), {{QStringLiteral("avatar_have_flag"), QStringLiteral("0")}}), recorder.block());
    ASSERT_TRUE(recorder.wait());

    const RecordedRequest request = server->lastRequest();
    ASSERT_TRUE(request.isMultipart());
    EXPECT_TRUE(request.parts.last().isFile());
    EXPECT_EQ(request.parts.last().name, QStringLiteral("avatar"));
    // Only the plain road sends an empty "avatar" text.
    EXPECT_EQ(request.fieldValues(QStringLiteral("avatar")), QStringList());
    EXPECT_EQ(request.field(QStringLiteral("account_name")), QStringLiteral("小红"));
    // The multipart success hands over "data" as sent: nothing here.
    EXPECT_FALSE(recorder.result().isValid());
}

TEST_F(EndpointTest, ProfileSaveRefusesARecordWithoutTheServersProfileKeys)
{
    ClientCompletionRecorder recorder;
    QuenvarClient::sharedClient()->Upload_UserProfile(memberWith(QStringLiteral("1"), {}, {QStringLiteral("birthday")}),
                                                      recorder.block());
    ASSERT_TRUE(recorder.wait());
    ASSERT_TRUE(recorder.error().has_value());
    EXPECT_EQ(recorder.error()->domain(), QStringLiteral("资料不完整，无法保存！"));
    EXPECT_FALSE(recorder.ranInsideCall());
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(EndpointTest, GoalSaveLeavesOutZeroGoalsButKeepsTheCurrentWeight)
{
    server->on("PUT", QStringLiteral("/api/v5/user_profiles/reset_goal.json"), ScriptedReply::envelope(20000));
    const QVariantMap params{{QStringLiteral("current_goal_weight"), QStringLiteral("70.5")},
                             {QStringLiteral("weight_goal"), QStringLiteral("0")},
                             {QStringLiteral("weight_goal_date"), QStringLiteral("0")},
                             {QStringLiteral("serverID"), QStringLiteral("42")}};
    ClientCompletionRecorder recorder;
    QuenvarClient::sharedClient()->UploadGoal(params, recorder.block());
    ASSERT_TRUE(recorder.wait());
    EXPECT_EQ(ownFields(server->lastRequest()),
              fieldsOf({{QStringLiteral("current_goal_weight"), QStringLiteral("70.5")},
                        {QStringLiteral("user_id"), QStringLiteral("42")}}));
}

// The head image the disk does not give: a failed read is read again and the picture goes; while
// every read fails nothing goes, as a save without the picture would take the user's away.
TEST_F(EndpointTest, ProfileSaveWithAHeadImageTheDiskFailsToReadSendsNothing)
{
    writeHeadImage();
    const struct {
        const char* what;
        int failedReads;  // below 0: every one
        bool sent;
    } cases[] = {
        {"one failed read", 1, true},
        {"every read failing", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = server->requests().size();
        server->on("POST", profilePath, ScriptedReply::envelope(20000));
        ClientCompletionRecorder recorder;
        {
            FailingDisk failing = FailingDisk::readsOf("default.jpg", EIO, c.failedReads);
            QuenvarClient::sharedClient()->Upload_UserProfile(member(QStringLiteral("0")), recorder.block());
            ASSERT_TRUE(recorder.wait());
        }
        if (c.sent) {
            EXPECT_FALSE(recorder.error().has_value());
            ASSERT_EQ(server->requests().size(), before + 1);
            EXPECT_TRUE(server->lastRequest().parts.last().isFile()) << "the picture went";
            EXPECT_EQ(server->lastRequest().parts.last().content, HeadImageFile::bytes());
        } else {
            ASSERT_TRUE(recorder.error().has_value());
            EXPECT_EQ(recorder.error()->domain(), HeadImageFile::unreadableNowText());
            EXPECT_EQ(server->requests().size(), before) << "nothing went";
        }
    }
}
