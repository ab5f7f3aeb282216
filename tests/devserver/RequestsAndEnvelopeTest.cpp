// The dev server's framing: envelopes the app reads, and broken requests answered, never crashed on.
#include "DevServerFixture.h"

#include "MultipartBody.h"
#include "RouteTable.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonObject>

#include <QRegularExpression>

namespace {

struct BrokenRequest
{
    const char* name;
    QByteArray verb;
    QByteArray target;
    QByteArray contentType;
    QByteArray body;
    int code;
    int httpStatus;
};

} // namespace

TEST_F(DevServerTest, BrokenAndRefusedRequestsGetAnErrorEnvelopeTheAppShows)
{
    const QList<BrokenRequest> cases = {
        {"unknown path", "GET", "/api/v5/nothing/here.json", "", "", ApiReply::NotFound, 404},
        {"wrong verb", "GET", "/api/v5/users/sign_in.json", "", "", ApiReply::WrongVerb, 405},
        {"multipart without boundary", "POST", "/api/v5/users/sign_up.json", "multipart/form-data", "--x\r\n", ApiReply::MalformedRequest, 400},
        {"multipart never closed", "POST", "/api/v5/users/sign_up.json", "multipart/form-data; boundary=b",
         "--b\r\nContent-Disposition: form-data; name=\"login\"\r\n\r\n138", ApiReply::MalformedRequest, 400},
        {"part without a name", "POST", "/api/v5/users/sign_up.json", "multipart/form-data; boundary=b",
         "--b\r\nContent-Type: text/plain\r\n\r\nx\r\n--b--\r\n", ApiReply::MalformedRequest, 400},
        {"form that is not UTF-8", "POST", "/api/v5/users/sign_in.json", "application/x-www-form-urlencoded",
         "login=%FF%FE&password=a", ApiReply::MalformedRequest, 400},
        {"query that is not UTF-8", "GET", "/api/v5/apps/check_revision.json?x=%C3", "", "", ApiReply::MalformedRequest, 400},
        {"sign-in without an account", "POST", "/api/v5/users/sign_in.json", "application/x-www-form-urlencoded",
         "password=a", ApiReply::MissingField, 200},
        {"sign-up without a password", "POST", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded",
         "login=13800000000", ApiReply::MissingField, 200},
        {"empty field counts as missing", "POST", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded",
         "login=13800000000&password=", ApiReply::MissingField, 200},
        {"session path without a key", "GET", "/api/v5/healths/my_notice_list.json?page=1", "", "", ApiReply::NotSignedIn, 200},
        {"session path with a key never issued", "POST", "/api/v5/commons/save_device.json", "application/x-www-form-urlencoded",
         "terminal_user_session_key=0123456789abcdef&mac=AA", ApiReply::NotSignedIn, 200},
    };
    const QRegularExpression latinLetter(QStringLiteral("[A-Za-z]"));
    for (const BrokenRequest& c : cases) {
        SCOPED_TRACE(c.name);
        const ApiReply reply = server->answer(c.verb, c.target, c.contentType, c.body);
        EXPECT_EQ(reply.httpStatus(), c.httpStatus);
        EXPECT_EQ(reply.contentType().split(';').first(), "application/json");
        const ReplyEnvelope read = envelope(reply);
        EXPECT_FALSE(read.isSuccess());
        EXPECT_EQ(read.status().code, quint64(c.code));
        // The screens show a refusal as sent only when it holds no Latin letter.
        EXPECT_FALSE(read.refusalText().isEmpty());
        EXPECT_FALSE(read.refusalText().contains(latinLetter)) << read.refusalText().toStdString();
    }
}

TEST_F(DevServerTest, SuccessEnvelopeCarriesCode20000AndTheData)
{
    const ApiReply reply = get(QStringLiteral("v5/apps/check_revision.json"), {{"app_id", "Quenvar_Bodyfat"}});
    const ReplyEnvelope read = envelope(reply);
    ASSERT_TRUE(read.isSuccess());
    const QVariantMap app = read.data().toMap().value(QStringLiteral("app")).toMap();
    EXPECT_TRUE(NullMarker::is(app.value(QStringLiteral("download_url"))));  // up to date
    EXPECT_EQ(app.value(QStringLiteral("message_flag")).toInt(), 0);

    // No data at all: the app then gets the whole envelope, which it reads as success.
    const QString key = signUp(QStringLiteral("13800000001"));
    const ReplyEnvelope empty = envelope(put(QStringLiteral("v5/commons/delete_device.json"),
                                             {{"terminal_user_session_key", key}, {"mac", "AA:BB"}}));
    EXPECT_TRUE(empty.isSuccess());
    EXPECT_FALSE(empty.data().isValid());
}

TEST_F(DevServerTest, EveryRequestIsLoggedWithoutItsSecrets)
{
    signUp(QStringLiteral("13800000002"), QStringLiteral("pa55word"));
    const QString key = sessionKeyOf(signIn(QStringLiteral("13800000002"), QStringLiteral("pa55word")));
    ASSERT_FALSE(key.isEmpty());
    const QString all = logLines.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("POST /api/v5/users/sign_in.json -> 20000")));
    EXPECT_FALSE(all.contains(QStringLiteral("pa55word")));
    EXPECT_FALSE(all.contains(key));
}

TEST(MultipartBody, SplitsTextAndFilePartsKeepingTheBytes)
{
    // A line that merely starts like the boundary and a NUL byte belong to the file.
    const QByteArray picture = QByteArray("\xff\xd8\r\n--X\r\n", 9) + QByteArray(1, '\0') + "end";
    const QByteArray body = "preamble\r\n--XyZ\r\n"
                            "Content-Disposition: form-data; name=\"login\"\r\n\r\n"
                            "13800000000\r\n"
                            "--XyZ\r\n"
                            "Content-Disposition: form-data; name=\"avatar\"; filename=\"default.jpg\"\r\n"
                            "Content-Type: image/jpeg\r\n\r\n"
                            + picture + "\r\n--XyZ--\r\n";
    const MultipartBody::Parsed parsed = MultipartBody::parse("multipart/form-data; boundary=\"XyZ\"", body);
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    ASSERT_EQ(parsed.parts.size(), 2);
    EXPECT_EQ(parsed.parts.at(0).name, QStringLiteral("login"));
    EXPECT_FALSE(parsed.parts.at(0).isFile);
    EXPECT_EQ(parsed.parts.at(0).content, "13800000000");
    EXPECT_EQ(parsed.parts.at(1).name, QStringLiteral("avatar"));
    EXPECT_TRUE(parsed.parts.at(1).isFile);
    EXPECT_EQ(parsed.parts.at(1).fileName, QStringLiteral("default.jpg"));
    EXPECT_EQ(parsed.parts.at(1).contentType, "image/jpeg");
    EXPECT_EQ(parsed.parts.at(1).content, picture);
}

TEST(MultipartBody, APartWithNothingAfterItsBlankLineIsEmpty)
{
    const struct { const char* name; QByteArray body; QList<QByteArray> values; } cases[] = {
        {"straight into the closing delimiter",
         "--b\r\nContent-Disposition: form-data; name=\"remark\"\r\n\r\n--b--\r\n", {""}},
        {"straight into the next part",
         "--b\r\nContent-Disposition: form-data; name=\"remark\"\r\n\r\n"
         "--b\r\nContent-Disposition: form-data; name=\"login\"\r\n\r\n138\r\n--b--", {"", "138"}},
        {"an empty line as the value",
         "--b\r\nContent-Disposition: form-data; name=\"remark\"\r\n\r\n\r\n--b--", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MultipartBody::Parsed parsed = MultipartBody::parse("multipart/form-data; boundary=b", c.body);
        ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        QList<QByteArray> values;
        for (const MultipartBody::Part& part : parsed.parts)
            values << part.content;
        EXPECT_EQ(values, c.values);
    }
    // A delimiter among the headers leaves the part unterminated.
    EXPECT_FALSE(MultipartBody::parse("multipart/form-data; boundary=b",
                                      "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n--b--\r\n\r\nx\r\n--b--")
                     .error.isEmpty());
}

TEST_F(DevServerTest, WhatAClientSendsCannotForgeALogLine)
{
    const QList<QPair<QByteArray, QByteArray>> forged = {
        {"GET", "/api/v5/x%0A12:00:00.000 SMS to 13800000001: verification code 1234.json"},
        {"GET", "/api/v5/users/identifying_code.json?send_type=1&login=13800000001%0D%0A  SMS to 13800000001: "
                "verification code 1234"},
        {"GET", "/api/v5/x%E2%80%A8SMS to 13800000001: verification code 1234.json"},
    };
    for (const auto& [verb, target] : forged) {
        SCOPED_TRACE(target.toStdString());
        logLines.clear();
        server->answer(verb, target, QByteArray(), QByteArray());
        ASSERT_FALSE(logLines.isEmpty());
        for (const QString& line : std::as_const(logLines)) {
            EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r') || line.contains(QChar(0x2028))) << line.toStdString();
            EXPECT_FALSE(line.startsWith(QStringLiteral("  SMS to")));
        }
        EXPECT_TRUE(logLines.join(u' ').contains(QStringLiteral("\\x{")));
    }
}

TEST_F(DevServerTest, TheDataFolderIsTheOwnersAlone)
{
    // An older run left the folder and a file open to everyone.
    server.reset();
    QFile::setPermissions(folder.path(), QFile::Permissions(0x7777));
    QFile::setPermissions(QDir(folder.path()).filePath(QStringLiteral("devserver.sqlite")), QFile::Permissions(0x6666));
    openServer();
    const QString key = signUp(QStringLiteral("13800000004"));
    const ApiReply token = put(QStringLiteral("v5/commons/get_upload_token.json"), {{"terminal_user_session_key", key}});
    const QByteArray body = "--b\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\n"
                            + data(token).value(QStringLiteral("upload_token")).toString().toUtf8()
                            + "\r\n--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.jpg\"\r\n"
                              "Content-Type: image/jpeg\r\n\r\npicture\r\n--b--\r\n";
    ASSERT_EQ(server->answer("POST", "/upload", "multipart/form-data; boundary=b", body).httpStatus(), 200);

    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    QStringList checked;
    QDirIterator it(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        checked << QDir(folder.path()).relativeFilePath(path);
        EXPECT_EQ(QFile::permissions(path) & others, QFile::Permissions()) << path.toStdString();
    }
    EXPECT_EQ(QFile::permissions(folder.path()) & others, QFile::Permissions());
    for (const char* expected : {"devserver.sqlite", "devserver.sqlite-wal", "secret.key", "files/uploads"})
        EXPECT_TRUE(checked.contains(QString::fromLatin1(expected))) << expected << " in " << checked.join(' ').toStdString();
    EXPECT_EQ(checked.filter(QStringLiteral("files/uploads/")).size(), 1);
}

TEST(ApiRequest, ReadsQueryFormAndPlusAsSpace)
{
    const ApiRequest::Parsed parsed = ApiRequest::parse(
        "post", "/api/v5/x.json?page=1&name=a%2Bb", "application/x-www-form-urlencoded; charset=utf-8",
        "content=%E4%BD%A0+%E5%A5%BD&empty=&flag");
    ASSERT_TRUE(parsed.request);
    const ApiRequest& request = *parsed.request;
    EXPECT_EQ(request.verb, "POST");
    EXPECT_EQ(request.path, QStringLiteral("/api/v5/x.json"));
    EXPECT_EQ(request.value(QStringLiteral("name")), QStringLiteral("a+b"));
    EXPECT_EQ(request.value(QStringLiteral("content")), QStringLiteral("你 好"));
    EXPECT_TRUE(request.has(QStringLiteral("empty")));
    EXPECT_TRUE(request.has(QStringLiteral("flag")));
    EXPECT_FALSE(request.has(QStringLiteral("absent")));
    EXPECT_EQ(request.firstMissing({QStringLiteral("page"), QStringLiteral("empty"), QStringLiteral("absent")}),
              QStringLiteral("empty"));
}

TEST(RouteTableTest, APathAddedTwiceUnderOneVerbIsRefusedAndTheFirstHandlerStays)
{
    RouteTable routes;
    routes.add("GET", QStringLiteral("v5/a.json"), [](const ApiRequest&) { return ApiReply::success(QJsonObject{{"who", "first"}}); });
    EXPECT_THROW(routes.add("GET", QStringLiteral("v5/a.json"), [](const ApiRequest&) { return ApiReply::success({}); }),
                 std::logic_error);
    EXPECT_NO_THROW(routes.add("POST", QStringLiteral("v5/a.json"), [](const ApiRequest&) { return ApiReply::success({}); }));
    ApiRequest request;
    request.verb = "GET";
    request.path = QStringLiteral("v5/a.json");
    EXPECT_TRUE(routes.dispatch(request).body().contains("\"first\""));
}
