// The device token the server gives a phone that proves an account's password: kept per login in
// a file of the user's alone, through sign-outs, and sent with that login's later sign-ins,
// password changes and reset codes' asks and tries only.
#include "ClientTestFixture.h"

#include "api/DeviceTokens.h"
#include "api/QuenvarClient.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/SignOutWipe.h"

#include "probes/DiskWaitCount.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QJsonDocument>

#include <cerrno>
#include <functional>
#include <optional>

namespace {

const QString kSignIn = QStringLiteral("/api/v5/users/sign_in.json");
const QString kSignUp = QStringLiteral("/api/v5/users/sign_up.json");
const QString kChange = QStringLiteral("/api/v5/users/update_password.json");
const QString kOwner = QStringLiteral("13800000001");
const QString kOther = QStringLiteral("13800000002");

QVariantMap signedInUser(const QString& login, const QString& token)
{
    QVariantMap user{{QStringLiteral("id"), qint64(7)},
                     {QStringLiteral("user_name"), login},
                     {QStringLiteral("terminal_user_session_key"), QStringLiteral("key-7")}};
    if (!token.isNull())
        user.insert(QStringLiteral("device_token"), token);
    return user;
}

class DeviceTokensTest : public ClientTest
{
public:
    // Signs in with the client and answers with `token`; the request the server saw and the
    // record the caller got.
    std::pair<RecordedRequest, QVariantMap> signIn(const QVariantMap& params, const QString& answeredLogin,
                                                   const QString& token)
    {
        server->on("POST", kSignIn,
                   ScriptedReply::envelope(20000, QVariantMap{{QStringLiteral("user"), signedInUser(answeredLogin, token)}}));
        ClientCompletionRecorder recorder;
        QuenvarClient::sharedClient()->Load(params, recorder.block());
        EXPECT_TRUE(recorder.wait());
        EXPECT_FALSE(recorder.error().has_value());
        return {server->lastRequest(), recorder.result().toMap()};
    }
    std::pair<RecordedRequest, QVariantMap> signIn(const QString& login, const QString& token)
    {
        return signIn({{QStringLiteral("user_name"), login}, {QStringLiteral("password"), QStringLiteral("pw")}}, login, token);
    }
};

} // namespace

TEST_F(DeviceTokensTest, ASignInKeepsItsTokenAndSendsItWithThatLoginsLaterSignInsOnly)
{
    // A new phone sends none, and keeps the one it is given out of the record it hands on.
    const auto [first, record] = signIn(kOwner, QStringLiteral("token-a"));
    EXPECT_FALSE(first.hasField(QStringLiteral("device_token")));
    EXPECT_FALSE(record.contains(QStringLiteral("device_token")));
    EXPECT_EQ(record.value(QStringLiteral("terminal_user_session_key")), QStringLiteral("key-7"));
    EXPECT_EQ(QFile::permissions(DeviceTokens::path()) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);

    EXPECT_EQ(signIn(kOwner, QStringLiteral("token-a")).first.field(QStringLiteral("device_token")), QStringLiteral("token-a"));
    EXPECT_FALSE(signIn(kOther, QString()).first.hasField(QStringLiteral("device_token"))) << "another login";
    // A QQ sign-in names no login.
    EXPECT_FALSE(signIn({{QStringLiteral("qq_openid"), QStringLiteral("OPENID")}}, kOwner, QString())
                     .first.hasField(QStringLiteral("device_token")));

    // The sign-out wipe leaves it: the phone stays one the account knows.
    QuenvarDB().createDataBase();
    QuenvarUserDefault::ClearAll();
    EXPECT_EQ(signIn(kOwner, QStringLiteral("token-b")).first.field(QStringLiteral("device_token")), QStringLiteral("token-a"));
    // A new token replaces it; a reply without one keeps it.
    EXPECT_EQ(signIn(kOwner, QString()).first.field(QStringLiteral("device_token")), QStringLiteral("token-b"));
    EXPECT_EQ(signIn(kOwner, QString()).first.field(QStringLiteral("device_token")), QStringLiteral("token-b"));
}

TEST_F(DeviceTokensTest, ARegistrationKeepsItsTokenAndThePasswordChangeSendsTheOwners)
{
    server->on("POST", kSignUp,
               ScriptedReply::envelope(20000, QVariantMap{{QStringLiteral("user"), signedInUser(kOwner, QStringLiteral("made-here"))}}));
    ClientCompletionRecorder signedUp;
    QuenvarClient::sharedClient()->Register({{QStringLiteral("user_name"), kOwner}, {QStringLiteral("password"), QStringLiteral("pw")}},
                                            signedUp.block());
    ASSERT_TRUE(signedUp.wait());
    EXPECT_FALSE(signedUp.result().toMap().value(QStringLiteral("user")).toMap().contains(QStringLiteral("device_token")));
    EXPECT_EQ(DeviceTokens::forLogin(kOwner), QStringLiteral("made-here"));

    QuenvarDB().createDataBase();
    DBUser().saveUserInfo({{QStringLiteral("id"), QStringLiteral("1")},
                           {QStringLiteral("usertype"), QStringLiteral("0")},
                           {QStringLiteral("user_name"), kOwner},
                           {QStringLiteral("serverID"), QStringLiteral("7")},
                           {QStringLiteral("terminal_user_session_key"), QStringLiteral("key-7")}},
                          0);
    server->on("PUT", kChange, ScriptedReply::envelope(20000, QVariantMap()));
    ClientCompletionRecorder changed;
    QuenvarClient::sharedClient()->GetNewPassword(
        {{QStringLiteral("old_password"), QStringLiteral("pw")}, {QStringLiteral("password"), QStringLiteral("pw2")}}, changed.block());
    ASSERT_TRUE(changed.wait());
    EXPECT_EQ(server->lastRequest().field(QStringLiteral("device_token")), QStringLiteral("made-here"));
}

// A reset code is asked for and tried with the token kept for its number, so that the code sent
// to the owner's phone is its own; a registration code's ask, for a number with no account yet,
// carries none, nor does any ask for another number.
TEST_F(DeviceTokensTest, AResetCodesAskAndTryCarryTheNumbersToken)
{
    signIn(kOwner, QStringLiteral("token-a"));
    server->on("GET", QStringLiteral("/api/v5/users/identifying_code.json"), ScriptedReply::envelope(20000, QVariant()));
    server->on("PUT", QStringLiteral("/api/v5/users/reset_password.json"), ScriptedReply::envelope(20000, QVariant()));
    const struct
    {
        const char* name;
        std::function<void(ClientCompletionBlock)> send;
        const char* token;  // the one sent, or none
    } cases[] = {
        {"the reset code's ask",
         [](ClientCompletionBlock block) {
             QuenvarClient::sharedClient()->SendMessage({{"login", kOwner}, {"send_type", "0"}}, std::move(block));
         },
         "token-a"},
        {"a registration code's ask",
         [](ClientCompletionBlock block) {
             QuenvarClient::sharedClient()->SendMessage({{"login", kOwner}, {"send_type", "1"}}, std::move(block));
         },
         nullptr},
        {"another number's reset code",
         [](ClientCompletionBlock block) {
             QuenvarClient::sharedClient()->SendMessage({{"login", kOther}, {"send_type", "0"}}, std::move(block));
         },
         nullptr},
        {"the reset",
         [](ClientCompletionBlock block) {
             QVariantMap params{{"login", kOwner}, {"password", "new-pw"}, {"code", "1234"}};
             QuenvarClient::sharedClient()->ForgetPassword(params, std::move(block));
         },
         "token-a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClientCompletionRecorder recorder;
        c.send(recorder.block());
        ASSERT_TRUE(recorder.wait());
        const RecordedRequest request = server->lastRequest();
        EXPECT_EQ(request.hasField(QStringLiteral("device_token")), c.token != nullptr);
        if (c.token)
            EXPECT_EQ(request.field(QStringLiteral("device_token")), QString::fromLatin1(c.token));
    }
}

TEST_F(DeviceTokensTest, ADamagedFileReadsAsNoTokensAndTheNextOneReplacesIt)
{
    {
        QFile file(DeviceTokens::path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"13800000001\": ");
    }
    EXPECT_FALSE(signIn(kOwner, QStringLiteral("fresh")).first.hasField(QStringLiteral("device_token")));
    EXPECT_EQ(signIn(kOwner, QString()).first.field(QStringLiteral("device_token")), QStringLiteral("fresh"));
}

// The disk failing to give the file at a sign-in: a failed read is read again; while every read
// fails the sign-in goes without a token and the new token is not kept, as keeping it would write
// the other logins' tokens away. A damaged file is kept aside before the new token replaces it.
TEST_F(DeviceTokensTest, ATokenFileTheDiskFailsToReadIsNeverWrittenOver)
{
    const QByteArray both = R"({"13800000001":"token-a","13800000002":"token-b"})";
    const QByteArray cut = R"({"13800000001":"token-a","1380)";
    const struct {
        const char* what;
        std::optional<QByteArray> file;
        int failedReads;  // below 0: every one
        QString sent;     // the token the sign-in carried
        QVariantMap kept;
    } cases[] = {
        {"no file", std::nullopt, 0, QString(), {{kOwner, "token-a2"}}},
        {"one failed read", both, 1, "token-a", {{kOwner, "token-a2"}, {kOther, "token-b"}}},
        {"every read failing", both, -1, QString(), {{kOwner, "token-a"}, {kOther, "token-b"}}},
        {"cut inside an entry", cut, 0, QString(), {{kOwner, "token-a2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(DeviceTokens::path());
        QFile::remove(DeviceTokens::path() + ".unreadable");
        if (c.file)
            ASSERT_TRUE(TestFiles::write(DeviceTokens::path(), *c.file));
        std::optional<FailingDisk> failing;
        if (c.failedReads != 0)
            failing.emplace(FailingDisk::readsOf("deviceTokens.json", EIO, c.failedReads));

        const RecordedRequest sent = signIn(kOwner, QStringLiteral("token-a2")).first;
        failing.reset();

        EXPECT_EQ(sent.field(QStringLiteral("device_token")), c.sent);
        QFile kept(DeviceTokens::path());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(QJsonDocument::fromJson(kept.readAll()).toVariant().toMap(), c.kept);
        EXPECT_EQ(TestFiles::bytes(DeviceTokens::path() + ".unreadable"), c.file == cut ? cut : QByteArray());
    }
}
