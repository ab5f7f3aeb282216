// Creating and editing a circle: the head image goes as a file, its flag never goes at all, and
// success hands over "data" as the server sent it.
#include "EndpointTestFixture.h"

#include "api/QuenvarClient.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "platform/foundation/AppHome.h"
#include "platform/sdk/QQClient.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

const QString createPath = QStringLiteral("/api/v5/healths/user_club_create.json");
const QString editPath = QStringLiteral("/api/v5/healths/user_club_edit.json");

void writeHeadImage(const QByteArray& bytes)
{
    QDir().mkpath(AppHome::documentsPath());
    QFile file(AppHome::documentFilePath(QStringLiteral("default.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QVariantMap newCircle(const QString& flag)
{
    return {{QStringLiteral("user_id"), QStringLiteral("42")},
            {QStringLiteral("club_name"), QStringLiteral("晨跑团")},
            {QStringLiteral("description"), QStringLiteral("每天六点")},
            {QStringLiteral("club_purview"), QStringLiteral("2")},
            {QStringLiteral("back_images"), QStringLiteral("Fk3a")},
            {QStringLiteral("avatar_have_flag"), flag}};
}

} // namespace

TEST_F(EndpointTest, CircleRoadSendsTheHeadImageAsAFileAndNeverTheFlag)
{
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 circle head", 16);
    writeHeadImage(jpeg);
    const QVariantMap created{{QStringLiteral("club_id"), 5}};
    const struct
    {
        const char* name;
        QString flag;
        bool multipart;
    } cases[] = {
        {"with a head image", QStringLiteral("1"), true},
        {"without one", QStringLiteral("0"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->on("POST", createPath, ScriptedReply::envelope(20000, created));
        QVariantMap params = newCircle(c.flag);
        ClientCompletionRecorder recorder;
        QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_user_club_create(params, recorder.block());
        ASSERT_TRUE(recorder.wait());
        EXPECT_EQ(text(recorder.result()), text(created));

        const RecordedRequest request = server->lastRequest();
        EXPECT_EQ(request.isMultipart(), c.multipart);
        EXPECT_FALSE(request.hasField(QStringLiteral("avatar_have_flag")));
        EXPECT_EQ(request.field(QStringLiteral("club_name")), QStringLiteral("晨跑团"));
        EXPECT_EQ(request.field(QStringLiteral("terminal_user_session_key")), sessionKey());
        if (c.multipart) {
            ASSERT_TRUE(request.parts.last().isFile());
            EXPECT_EQ(request.parts.last().name, QStringLiteral("avatar"));
            EXPECT_EQ(request.parts.last().fileName, QStringLiteral("default.jpg"));
            EXPECT_EQ(request.parts.last().contentType, "image/jpeg");
            EXPECT_EQ(request.parts.last().content, jpeg);
        }
        EXPECT_FALSE(params.contains(QStringLiteral("avatar_have_flag")));
        EXPECT_EQ(params.value(QStringLiteral("app_id")), QStringLiteral("Quenvar_Bodyfat"));
    }
}

TEST_F(EndpointTest, CircleRoadAnswersNothingForASuccessWithoutData)
{
    const struct
    {
        const char* name;
        QString flag;
    } roads[] = {{"multipart, no head-image file: text parts only", QStringLiteral("1")},
                 {"plain", QStringLiteral("0")}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        server->on("POST", editPath, ScriptedReply::envelope(20000));
        QVariantMap params{{QStringLiteral("club_id"), QStringLiteral("5")},
                           {QStringLiteral("club_name"), QStringLiteral("晨跑团")},
                           {QStringLiteral("avatar"), QStringLiteral("del")},
                           {QStringLiteral("avatar_have_flag"), road.flag}};
        ClientCompletionRecorder recorder;
        QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_user_club_edit(params, recorder.block());
        ASSERT_TRUE(recorder.wait());
        EXPECT_FALSE(recorder.error().has_value());
        EXPECT_FALSE(recorder.result().isValid());

        const RecordedRequest request = server->lastRequest();
        for (const RecordedPart& part : request.parts)
            EXPECT_FALSE(part.isFile());
        EXPECT_FALSE(request.hasField(QStringLiteral("user_id")));
        EXPECT_FALSE(request.hasField(QStringLiteral("avatar_have_flag")));
    }
}

TEST_F(EndpointTest, CircleRoadPassesARefusalOnWithTheServersMessage)
{
    server->on("POST", createPath,
               ScriptedReply::envelope(40001, QVariant(), QStringLiteral("\\u5708\\u5b50\\u540d\\u5df2\\u5b58\\u5728")));
    QVariantMap params = newCircle(QStringLiteral("0"));
    ClientCompletionRecorder recorder;
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_user_club_create(params, recorder.block());
    ASSERT_TRUE(recorder.wait());
    ASSERT_TRUE(recorder.error().has_value());
    EXPECT_EQ(recorder.error()->domain(), QStringLiteral("圈子名已存在"));
    EXPECT_EQ(recorder.error()->code(), 0);
    EXPECT_FALSE(recorder.result().isValid());
}

TEST_F(EndpointTest, QQSignUpWithAHeadImageGoesMultipartWithItsFlag)
{
    server->on("POST", QStringLiteral("/api/v5/users/sign_up_for_qq.json"),
               ScriptedReply::envelope(20000, QVariantMap{{QStringLiteral("user"), QVariantMap()}}));
    QVariantMap params{{QStringLiteral("qq_openid"), QStringLiteral("qq-open-id")},
                       {QStringLiteral("account_name"), QStringLiteral("小明")},
                       {QStringLiteral("avatar_have_flag"), QStringLiteral("1")}};
    ClientCompletionRecorder recorder;
    QuenvarClient::sharedClient()->QQRegister(params, recorder.block());
    ASSERT_TRUE(recorder.wait());

    const RecordedRequest request = server->lastRequest();
    EXPECT_TRUE(request.isMultipart());
    EXPECT_EQ(request.field(QStringLiteral("avatar_have_flag")), QStringLiteral("1"));
    for (const RecordedPart& part : request.parts)
        EXPECT_FALSE(part.isFile());  // no head-image file was written
    EXPECT_EQ(params.value(QStringLiteral("app_id")), QStringLiteral("Quenvar_Bodyfat"));
}

// An open id goes with QQ's token only when it is the identity QQ signed in on this phone: the
// token of one identity is never handed out beside another.
TEST_F(EndpointTest, AQQIdentityCarriesQQsTokenOnlyForTheIdentityQQSignedIn)
{
    server->on("POST", QStringLiteral("/api/v5/users/sign_up_for_qq.json"),
               ScriptedReply::envelope(20000, QVariantMap{{QStringLiteral("user"), QVariantMap()}}));
    QQClient::shared()->completeAuthorization(QStringLiteral("QQ-T0KEN"), QStringLiteral("signed-in-id"),
                                              QDateTime::currentDateTime().addDays(1));
    const struct
    {
        const char* openId;
        const char* token;  // sent beside it, or none
    } cases[] = {{"signed-in-id", "QQ-T0KEN"}, {"another-id", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.openId);
        QVariantMap params{{QStringLiteral("qq_openid"), QString::fromLatin1(c.openId)},
                           {QStringLiteral("account_name"), QStringLiteral("小明")}};
        ClientCompletionRecorder recorder;
        QuenvarClient::sharedClient()->QQRegister(params, recorder.block());
        ASSERT_TRUE(recorder.wait());
        const RecordedRequest request = server->lastRequest();
        EXPECT_EQ(request.hasField(QStringLiteral("qq_access_token")), c.token != nullptr);
        if (c.token)
            EXPECT_EQ(request.field(QStringLiteral("qq_access_token")), QString::fromLatin1(c.token));
    }
}
