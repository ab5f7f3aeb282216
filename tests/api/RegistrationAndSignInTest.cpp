// The multipart road of the sign-ups, and the sign-in with its own reply handling.
#include "ClientTestFixture.h"

#include "api/QuenvarClient.h"
#include "api/ReplyEnvelope.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/NullMarker.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

namespace {

const QString signUpPath = QStringLiteral("/api/v5/users/sign_up.json");
const QString familyMultipartPath = QStringLiteral("/api/v5/users/second_user_sign_up.json");
const QString familyPlainPath = QStringLiteral("/api/v5/users/second_user_sign_up");
const QString signInPath = QStringLiteral("/api/v5/users/sign_in.json");
const QVariantMap signedUp{{QStringLiteral("user"), QVariantMap{{QStringLiteral("id"), qint64(11)}}}};

QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void writeHeadImage(const QByteArray& bytes)
{
    QDir().mkpath(AppHome::documentsPath());
    QFile file(AppHome::documentFilePath(QStringLiteral("default.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QVariantMap signUpForm(const QString& avatarFlag)
{
    return {{QStringLiteral("user_name"), QStringLiteral("13800000000")},
            {QStringLiteral("password"), QStringLiteral("secret1")},
            {QStringLiteral("account_name"), QStringLiteral("小明")},
            {QStringLiteral("birthday"), QStringLiteral("1990-05-01")},
            {QStringLiteral("height"), QStringLiteral("175")},
            {QStringLiteral("gender"), QStringLiteral("1")},
            {QStringLiteral("waistline"), QStringLiteral("80")},
            {QStringLiteral("hip"), QStringLiteral("90")},
            {QStringLiteral("avatar_have_flag"), avatarFlag}};
}

QStringList partNames(const RecordedRequest& request)
{
    QStringList names;
    for (const RecordedPart& part : request.parts)
        names.append(part.name + (part.isFile() ? QStringLiteral("(file)") : QString()));
    return names;
}

} // namespace

TEST_F(ClientTest, RegisterWithHeadImageSendsSortedTextPartsThenTheFile)
{
    const QByteArray image = pngBytes();
    writeHeadImage(image);
    server->on("POST", signUpPath, ScriptedReply::envelope(20000, signedUp));

    ClientCompletionRecorder recorder;
    QuenvarClient::sharedClient()->Register(signUpForm(QStringLiteral("1")), recorder.block());
    ASSERT_TRUE(recorder.wait());
    EXPECT_EQ(recorder.result(), signedUp);
    EXPECT_FALSE(recorder.error().has_value());

    const RecordedRequest request = server->lastRequest();
    EXPECT_TRUE(request.isMultipart());
    EXPECT_EQ(partNames(request),
              (QStringList{"account_name", "address", "app_id", "app_revision", "avatar_have_flag", "birthday",
                           "cellphone_type", "gender", "height", "hip", "intf_revision", "login", "password",
                           "platform", "systemLaunguage", "waistline", "avatar(file)"}));
    const RecordedPart file = request.parts.last();
    EXPECT_EQ(file.fileName, QStringLiteral("default.jpg"));
    EXPECT_EQ(file.contentType, "image/jpeg");
    EXPECT_EQ(file.content, image);
    EXPECT_EQ(request.field(QStringLiteral("login")), QStringLiteral("13800000000"));
    EXPECT_EQ(request.field(QStringLiteral("account_name")), QStringLiteral("小明"));
    EXPECT_EQ(request.field(QStringLiteral("avatar_have_flag")), QStringLiteral("1"));
    EXPECT_FALSE(request.hasField(QStringLiteral("user_name")));
}

TEST_F(ClientTest, RegisterWithFlagButNoFileSendsTextPartsOnly)
{
    server->on("POST", signUpPath, ScriptedReply::envelope(20000, signedUp));
    ClientCompletionRecorder recorder;
    QuenvarClient::sharedClient()->Register(signUpForm(QStringLiteral("1")), recorder.block());
    ASSERT_TRUE(recorder.wait());

    const RecordedRequest request = server->lastRequest();
    EXPECT_TRUE(request.isMultipart());
    EXPECT_FALSE(request.parts.isEmpty());
    for (const RecordedPart& part : request.parts)
        EXPECT_FALSE(part.isFile()) << part.name.toStdString();
}

TEST_F(ClientTest, RegisterWithoutTheFlagPostsAFormEvenWhenAFileExists)
{
    writeHeadImage(pngBytes());
    server->on("POST", signUpPath, ScriptedReply::envelope(20000, signedUp));
    ClientCompletionRecorder recorder;
    QVariantMap form = signUpForm(QStringLiteral("2"));
    form.remove(QStringLiteral("hip"));
    QuenvarClient::sharedClient()->Register(form, recorder.block());
    ASSERT_TRUE(recorder.wait());

    const RecordedRequest request = server->lastRequest();
    EXPECT_EQ(request.contentType(), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.field(QStringLiteral("avatar_have_flag")), QStringLiteral("2"));
    EXPECT_FALSE(request.hasField(QStringLiteral("hip")));
    EXPECT_TRUE(request.parts.isEmpty());
}

TEST_F(ClientTest, SignUpSuccessWithoutDataDiffersBetweenTheRoads)
{
    const ScriptedReply noData = ScriptedReply::envelope(20000);
    const QVariantMap wholeReply{{QStringLiteral("status"), QVariantMap{{QStringLiteral("code"), qint64(20000)}}}};
    const ScriptedReply nullData = ScriptedReply::envelope(20000, NullMarker::value());
    const struct
    {
        const char* name;
        QString flag;
        ScriptedReply reply;
        QVariant expected;
    } cases[] = {
        {"multipart, no data: nothing", QStringLiteral("1"), noData, QVariant()},
        {"multipart, null data: null", QStringLiteral("1"), nullData, NullMarker::value()},
        {"plain, no data: whole reply", QStringLiteral("0"), noData, wholeReply},
    };
    for (const auto& c : cases) {
        server->on("POST", signUpPath, c.reply);
        ClientCompletionRecorder recorder;
        QuenvarClient::sharedClient()->Register(signUpForm(c.flag), recorder.block());
        ASSERT_TRUE(recorder.wait()) << c.name;
        EXPECT_FALSE(recorder.error().has_value()) << c.name;
        EXPECT_EQ(recorder.result().isValid(), c.expected.isValid()) << c.name;
        EXPECT_EQ(NullMarker::is(recorder.result()), NullMarker::is(c.expected)) << c.name;
        if (c.expected.typeId() == QMetaType::QVariantMap)
            EXPECT_EQ(recorder.result(), c.expected) << c.name;
    }
}

TEST_F(ClientTest, MultipartRefusalsAndFailuresMatchTheTransports)
{
    ScriptedReply accepted = ScriptedReply::envelope(20000, signedUp);
    accepted.status = 202;
    const struct
    {
        const char* name;
        ScriptedReply reply;
        QString domain;
    } cases[] = {
        {"refusal", ScriptedReply::envelope(40001, {}, QStringLiteral("\\u624b\\u673a\\u53f7\\u5df2\\u6ce8\\u518c")),
         QStringLiteral("手机号已注册")},
        {"other 2xx", accepted, ReplyEnvelope::networkFailureText()},
        {"server error", ScriptedReply::raw(500, "text/plain", "boom"), ClientError::replyReaderErrorDomain()},
    };
    for (const auto& c : cases) {
        server->on("POST", signUpPath, c.reply);
        ClientCompletionRecorder recorder;
        QuenvarClient::sharedClient()->Register(signUpForm(QStringLiteral("1")), recorder.block());
        ASSERT_TRUE(recorder.wait()) << c.name;
        ASSERT_TRUE(recorder.error().has_value()) << c.name;
        EXPECT_EQ(recorder.error()->domain(), c.domain) << c.name;
        EXPECT_FALSE(recorder.result().isValid()) << c.name;
        if (c.domain != ClientError::replyReaderErrorDomain())
            EXPECT_EQ(recorder.error()->code(), 0) << c.name;
    }
}

TEST_F(ClientTest, FamilySignUpWithAPictureIsMultipartWithAnEmptyAvatarTextBeforeTheFile)
{
    const QByteArray image = pngBytes();
    writeHeadImage(image);
    signIn(QStringLiteral("owner-key"));
    server->on("POST", familyMultipartPath, ScriptedReply::envelope(20000, signedUp));
    const QVariantMap member{{QStringLiteral("login"), QStringLiteral("13900000000")},
                             {QStringLiteral("password"), QStringLiteral("pw")},
                             {QStringLiteral("nick_name"), QStringLiteral("奶奶")},
                             {QStringLiteral("serverID"), QStringLiteral("42")},
                             {QStringLiteral("birthday"), NullMarker::value()},
                             {QStringLiteral("terminal_user_session_key"), QStringLiteral("stale")}};

    ClientCompletionRecorder recorder;
    QuenvarClient::sharedClient()->RegisterBToA(member, recorder.block());
    ASSERT_TRUE(recorder.wait());
    EXPECT_EQ(recorder.result(), signedUp);

    const RecordedRequest request = server->lastRequest();
    ASSERT_TRUE(request.isMultipart());
    const QStringList names = partNames(request);
    EXPECT_EQ(names.last(), QStringLiteral("avatar(file)"));
    EXPECT_EQ(names.count(QStringLiteral("avatar")), 1);
    EXPECT_LT(names.indexOf(QStringLiteral("avatar")), names.size() - 1);
    EXPECT_EQ(request.parts.last().content, image);
    EXPECT_EQ(request.field(QStringLiteral("avatar")), QStringLiteral(""));
    EXPECT_EQ(request.field(QStringLiteral("second_user_id")), QStringLiteral("42"));
    EXPECT_EQ(request.field(QStringLiteral("user_profile_id")), QStringLiteral(""));
    EXPECT_EQ(request.field(QStringLiteral("birthday")), QStringLiteral(""));
    EXPECT_EQ(request.field(QStringLiteral("hip")), QStringLiteral(""));
    EXPECT_EQ(request.field(QStringLiteral("terminal_user_session_key")), QStringLiteral("owner-key"));
    EXPECT_FALSE(request.hasField(QStringLiteral("avatar_have_flag")));
}

TEST_F(ClientTest, FamilySignUpWithoutAReadablePicturePostsAFormWithoutJsonSuffix)
{
    for (const QByteArray& contents : {QByteArray(), QByteArray("not a picture")}) {
        if (!contents.isNull())
            writeHeadImage(contents);
        server->on("POST", familyPlainPath, ScriptedReply::envelope(20000));
        ClientCompletionRecorder recorder;
        QuenvarClient::sharedClient()->RegisterBToA({{QStringLiteral("login"), QStringLiteral("139")},
                                                     {QStringLiteral("avatar_have_flag"), QStringLiteral("1")}},
                                                    recorder.block());
        ASSERT_TRUE(recorder.wait());
        // The plain road hands over the whole reply when "data" is missing.
        EXPECT_TRUE(recorder.result().toMap().contains(QStringLiteral("status")));

        const RecordedRequest request = server->lastRequest();
        EXPECT_EQ(request.path, familyPlainPath);
        EXPECT_EQ(request.contentType(), "application/x-www-form-urlencoded");
        EXPECT_EQ(request.field(QStringLiteral("avatar")), QStringLiteral(""));
        EXPECT_EQ(request.field(QStringLiteral("avatar_have_flag")), QStringLiteral("1"));
        EXPECT_EQ(request.field(QStringLiteral("user_profile_id")), QStringLiteral(""));
        EXPECT_EQ(request.field(QStringLiteral("terminal_user_session_key")), QStringLiteral(""));
    }
}

TEST_F(ClientTest, SignInSendsOnlyTheGivenKeysAndTheOpenidFlagOnlyWhenMinusOne)
{
    const QVariantMap user{{QStringLiteral("username_im"), QStringLiteral("im1")}};
    server->on("POST", signInPath, ScriptedReply::envelope(20000, QVariantMap{{QStringLiteral("user"), user}}));
    const struct
    {
        const char* name;
        QVariantMap params;
        QStringList sent;
    } cases[] = {
        {"password", {{QStringLiteral("user_name"), QStringLiteral("138")}, {QStringLiteral("password"), QStringLiteral("pw")}},
         {"login", "password"}},
        {"qq", {{QStringLiteral("qq_openid"), QStringLiteral("OPEN")}, {QStringLiteral("openid_flag"), QStringLiteral("1")}},
         {"qq_openid"}},
        {"binding", {{QStringLiteral("qq_openid"), QStringLiteral("OPEN")}, {QStringLiteral("openid_flag"), QStringLiteral("-1")}},
         {"openid_flag", "qq_openid"}},
    };
    for (const auto& c : cases) {
        ClientCompletionRecorder recorder;
        QuenvarClient::sharedClient()->Load(c.params, recorder.block());
        ASSERT_TRUE(recorder.wait()) << c.name;
        EXPECT_EQ(recorder.result(), user) << c.name;

        QStringList own = server->lastRequest().fieldNames();
        for (const QString& common : {"address", "app_id", "app_revision", "cellphone_type", "intf_revision",
                                      "platform", "systemLaunguage"})
            own.removeOne(common);
        EXPECT_EQ(own, c.sent) << c.name;
    }
    EXPECT_EQ(server->lastRequest().field(QStringLiteral("openid_flag")), QStringLiteral("-1"));
}

TEST_F(ClientTest, SignInOutcomesCarryTheStatusCode)
{
    const struct
    {
        const char* name;
        ScriptedReply reply;
        QVariant result;
        QString domain{};  // null: success
        qint64 code = 0;
        bool testInfo = false;
    } cases[] = {
        {"no user in data", ScriptedReply::envelope(20000, QVariantMap()), QVariant()},
        {"null data", ScriptedReply::envelope(20000, NullMarker::value()), QVariant()},
        {"refused", ScriptedReply::envelope(50000, {}, QStringLiteral("密码错误")), {}, QStringLiteral("密码错误"), 50000, true},
        {"refused as text code", ScriptedReply::envelope(QStringLiteral("40004"), {}, QStringLiteral("无此用户")), {},
         QStringLiteral("无此用户"), 40004, true},
        {"refused without message", ScriptedReply::envelope(50000), {}, ReplyEnvelope::networkFailureText(), 50000, true},
        {"kicked", ScriptedReply::envelope(40100, {}, SessionKickedMessage), {}, SessionKickedMessage, 40100, true},
    };
    for (const auto& c : cases) {
        server->on("POST", signInPath, c.reply);
        ClientCompletionRecorder recorder;
        QuenvarClient::sharedClient()->Load({{QStringLiteral("user_name"), QStringLiteral("138")}}, recorder.block());
        ASSERT_TRUE(recorder.wait()) << c.name;
        EXPECT_FALSE(recorder.result().isValid()) << c.name;
        if (c.domain.isNull()) {
            EXPECT_FALSE(recorder.error().has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(recorder.error().has_value()) << c.name;
        EXPECT_EQ(recorder.error()->domain(), c.domain) << c.name;
        EXPECT_EQ(recorder.error()->code(), c.code) << c.name;
        EXPECT_EQ(recorder.error()->localizedDescription(), QStringLiteral("is a error test")) << c.name;
    }
}

TEST_F(ClientTest, SignInOtherSuccessStatusAndServerErrors)
{
    ScriptedReply created = ScriptedReply::envelope(20000, QVariantMap{{QStringLiteral("user"), QVariantMap()}});
    created.status = 201;
    server->on("POST", signInPath, created);
    ClientCompletionRecorder recorder;
    QuenvarClient::sharedClient()->Load({}, recorder.block());
    ASSERT_TRUE(recorder.wait());
    ASSERT_TRUE(recorder.error().has_value());
    EXPECT_EQ(recorder.error()->domain(), ReplyEnvelope::networkFailureText());
    EXPECT_EQ(recorder.error()->code(), 0);
    EXPECT_TRUE(recorder.error()->userInfo().isEmpty());

    server->on("POST", signInPath, ScriptedReply::raw(503, "text/html", "<p>down</p>"));
    ClientCompletionRecorder failed;
    QuenvarClient::sharedClient()->Load({}, failed.block());
    ASSERT_TRUE(failed.wait());
    ASSERT_TRUE(failed.error().has_value());
    EXPECT_EQ(failed.error()->domain(), ClientError::replyReaderErrorDomain());
}
