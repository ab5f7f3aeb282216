// How long a session key answers: until a new password, a sign-in elsewhere or its lifetime
// ends it; and what a key alone may not change (the login and the password).
#include "DevServerFixture.h"

#include "Credentials.h"
#include "DevServerDatabase.h"
#include "platform/sdk/ChatClientService.h"
#include "support/ScopedTimeZone.h"

#include <QTemporaryDir>

#include <QDateTime>
#include <QRegularExpression>

namespace {

using Fields = QList<QPair<QString, QString>>;

class SessionLifetimeTest : public DevServerTest
{
public:
    ApiReply whoAmI(const QString& key)
    {
        return post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", key}});
    }

    // A second phone of the same account: signing in there would retire the first key, so the
    // second key is planted as the sessions table keeps one that is still current.
    QString secondKeyOf(qint64 accountId, const QString& started = QString())
    {
        const QString key = Credentials::newToken();
        EXPECT_TRUE(server->context().database.execute(
            QStringLiteral("INSERT INTO sessions (key_hash, user_id, current, created_at) VALUES (?, ?, 1, ?)"),
            {Credentials::digest(key), accountId,
             started.isEmpty() ? QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : started}));
        return key;
    }

    QString textedCode(const QString& login) const
    {
        const QRegularExpression line(QStringLiteral("SMS to %1: verification code ([0-9]{4})$").arg(login));
        for (auto it = logLines.crbegin(); it != logLines.crend(); ++it)
            if (const QRegularExpressionMatch match = line.match(*it); match.hasMatch())
                return match.captured(1);
        return QString();
    }

    static QString hoursAgo(int hours)
    {
        return QDateTime::currentDateTime().addSecs(-3600 * hours).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
};

} // namespace

TEST_F(SessionLifetimeTest, AResetEndsEverySessionAndAChangeEveryOtherOne)
{
    const DevServerMember owner = member(QStringLiteral("13800000001"));
    const QString thief = secondKeyOf(owner.id);
    ASSERT_TRUE(envelope(whoAmI(thief)).isSuccess());

    // A change of password keeps the key that made it and ends the other.
    ASSERT_TRUE(envelope(put(QStringLiteral("v5/users/update_password.json"),
                             {{"terminal_user_session_key", owner.key}, {"old_password", "secret1"}, {"password", "second"}}))
                    .isSuccess());
    EXPECT_TRUE(envelope(whoAmI(owner.key)).isSuccess());
    EXPECT_EQ(whoAmI(thief).code(), ApiReply::SessionKicked) << "the phone signs out as it does when kicked";
    EXPECT_EQ(envelope(whoAmI(thief)).refusalText(), RefusalText::passwordChanged) << "and is told why";

    // A reset with a texted code ends them all: the phone that holds a key signs in anew.
    const QString other = secondKeyOf(owner.id);
    ASSERT_TRUE(envelope(get(QStringLiteral("v5/users/identifying_code.json"),
                             {{"login", owner.login}, {"mob_type", "1"}, {"send_type", "0"}}))
                    .isSuccess());
    ASSERT_TRUE(envelope(put(QStringLiteral("v5/users/reset_password.json"),
                             {{"login", owner.login}, {"password", "third"}, {"code", textedCode(owner.login)}}))
                    .isSuccess());
    for (const QString& key : {owner.key, other}) {
        EXPECT_EQ(whoAmI(key).code(), ApiReply::SessionKicked);
        EXPECT_EQ(envelope(whoAmI(key)).refusalText(), RefusalText::passwordReset);
    }
    const ApiReply again = signIn(owner.login, QStringLiteral("third"));
    ASSERT_TRUE(envelope(again).isSuccess());
    EXPECT_TRUE(envelope(whoAmI(sessionKeyOf(again))).isSuccess());
}

// The account's chat goes with its keys: a phone chatting as it is signed out by the chat
// service too, told apart from a sign-in elsewhere, and its automatic chat sign-in is refused.
TEST_F(SessionLifetimeTest, AResetEndsTheAccountsChatSessionAndItsAutomaticSignIn)
{
    QTemporaryDir chatFolder;
    ASSERT_TRUE(chatFolder.isValid());
    server->context().chatServiceFolder = chatFolder.path();
    const DevServerMember owner = member(QStringLiteral("13800000001"));
    const DevServerMember neighbour = member(QStringLiteral("13800000002"));
    ChatClientService chat = ChatClientService::inFolder(chatFolder.path());
    const QString ownersChat = QStringLiteral("quenvar%1").arg(owner.id);
    const QString neighboursChat = QStringLiteral("quenvar%1").arg(neighbour.id);
    const QString ownersSession = chat.startSession(ownersChat);
    const QString neighboursSession = chat.startSession(neighboursChat);
    const QString token = chat.issueAutoLoginToken(ownersChat);
    ASSERT_FALSE(chat.checkAutoLoginToken(ownersChat, token));

    ASSERT_TRUE(envelope(get(QStringLiteral("v5/users/identifying_code.json"),
                             {{"login", owner.login}, {"mob_type", "1"}, {"send_type", "0"}}))
                    .isSuccess());
    ASSERT_TRUE(envelope(put(QStringLiteral("v5/users/reset_password.json"),
                             {{"login", owner.login}, {"password", "third"}, {"code", textedCode(owner.login)}}))
                    .isSuccess());

    EXPECT_EQ(chat.sessionState(ownersChat, ownersSession), ChatClientService::SessionState::Ended);
    EXPECT_TRUE(chat.checkAutoLoginToken(ownersChat, token)) << "the kept token signs nobody in";
    EXPECT_EQ(chat.sessionState(neighboursChat, neighboursSession), ChatClientService::SessionState::Held);
    ChatMessage message;
    message.from = ownersChat;
    message.to = neighboursChat;
    message.messageBodies = {ChatMessageBody::textBody(QStringLiteral("还是我"))};
    EXPECT_TRUE(chat.accept(message, ownersSession)) << "nothing goes out from the ended session";
    EXPECT_TRUE(chat.takeWaitingMessages(neighboursChat).isEmpty());
    // A sign-in with the new password holds a session again.
    const QString next = chat.startSession(ownersChat);
    EXPECT_EQ(chat.sessionState(ownersChat, next), ChatClientService::SessionState::Held);
    EXPECT_FALSE(chat.accept(message, next));
}

TEST_F(SessionLifetimeTest, AKeyExpiresAfterTheLifetimeTheServerIsGiven)
{
    server->context().sessions.setLifetimeSeconds(24 * 3600);
    const DevServerMember owner = member(QStringLiteral("13800000001"));
    const struct {
        const char* name;
        int hoursOld;
        int code;
    } cases[] = {
        {"fresh", 0, ApiReply::Success},
        {"within the lifetime", 23, ApiReply::Success},
        {"past the lifetime", 25, ApiReply::SessionKicked},
        {"long past", 24 * 400, ApiReply::SessionKicked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = secondKeyOf(owner.id, hoursAgo(c.hoursOld));
        EXPECT_EQ(whoAmI(key).code(), c.code);
        // Every route asks the same rule, a changing one too.
        EXPECT_EQ(put(QStringLiteral("v5/user_profiles/reset_goal.json"),
                      {{"terminal_user_session_key", key}, {"weight_goal", "55"}})
                      .code(),
                  c.code);
    }
    // An expired key is answered as the app knows a key that is no longer good.
    const QString old = secondKeyOf(owner.id, hoursAgo(25));
    EXPECT_EQ(envelope(whoAmI(old)).refusalText(), SessionKickedMessage);
    // Signing in again gives a key that answers.
    const ApiReply again = signIn(owner.login, QStringLiteral("secret1"));
    EXPECT_TRUE(envelope(whoAmI(sessionKeyOf(again))).isSuccess());
}

TEST_F(SessionLifetimeTest, AKeysAgeIsCountedInRealSecondsToItsLifetimesLastOne)
{
    // A zone with summer time, and a sign-in made in the other season than today: its stamp's
    // clock reads an hour more or less than the real time gone since.
    const ScopedTimeZone berlin("Europe/Berlin");
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QDateTime signedIn = QDateTime::fromSecsSinceEpoch(now - 30 * 24 * 3600);
    for (int month = 0; month < 12 && signedIn.offsetFromUtc() == QDateTime::fromSecsSinceEpoch(now).offsetFromUtc(); ++month)
        signedIn = signedIn.addMonths(-1);
    ASSERT_NE(signedIn.offsetFromUtc(), QDateTime::fromSecsSinceEpoch(now).offsetFromUtc());
    const qint64 age = now - signedIn.toSecsSinceEpoch();
    const QString stamp = signedIn.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    const DevServerMember owner = member(QStringLiteral("13800000001"));
    const struct {
        const char* name;
        QString started;
        qint64 lifetime;
        int code;
    } cases[] = {
        {"a minute before its lifetime ends", stamp, age + 60, ApiReply::Success},
        {"its lifetime's last second gone", stamp, age, ApiReply::SessionKicked},
        {"half an hour inside it", stamp, age + 1800, ApiReply::Success},
        {"half an hour past it", stamp, age - 1800, ApiReply::SessionKicked},
        {"a stored start that is no moment", QStringLiteral("never"), age + 60, ApiReply::SessionKicked},
        {"a stored start on no real day", QStringLiteral("2026-13-01 00:00:00"), age + 60, ApiReply::SessionKicked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->context().sessions.setLifetimeSeconds(c.lifetime);
        EXPECT_EQ(whoAmI(secondKeyOf(owner.id, c.started)).code(), c.code);
    }
}

TEST_F(SessionLifetimeTest, AKeyAloneNeverReplacesTheLoginOrThePassword)
{
    // The account the issue was about: a phone and a password; a stolen key tries to bind another.
    const DevServerMember owner = member(QStringLiteral("13800000001"));
    const auto bind = [&](const QString& key, const QString& openId) {
        return post(QStringLiteral("v5/users/bind_phone.json"),
                    {{"terminal_user_session_key", key}, {"user_id", QString::number(owner.id)}, {"login", "13800000066"},
                     {"password", "stolen"}, {"qq_openid", openId}});
    };
    EXPECT_EQ(bind(owner.key, QString()).code(), ApiReply::MissingField);
    EXPECT_EQ(bind(owner.key, QStringLiteral("ANY-OPENID")).code(), ApiReply::Forbidden);
    const ApiReply ownerAgain = signIn(owner.login, QStringLiteral("secret1"));
    EXPECT_TRUE(envelope(ownerAgain).isSuccess()) << "the owner still signs in";
    const QString ownerKey = sessionKeyOf(ownerAgain);
    EXPECT_EQ(signIn(QStringLiteral("13800000066"), QStringLiteral("stolen")).code(), ApiReply::SignInRefused);

    // Nor a member's once he has a login of his own.
    const ApiReply child = post(QStringLiteral("v5/user_profiles/save.json"),
                                {{"terminal_user_session_key", ownerKey}, {"user_id", ""}, {"nick_name", "妈妈"}, {"gender", "0"},
                                 {"height", "160"}, {"birthday", "1970-01-02"}});
    const QString memberId = data(child).value(QStringLiteral("user")).toMap().value(QStringLiteral("id")).toString();
    const auto giveLogin = [&](const char* login, const char* password) {
        return post(QStringLiteral("v5/users/second_user_sign_up.json"),
                    {{"terminal_user_session_key", ownerKey}, {"second_user_id", memberId}, {"login", login}, {"password", password}});
    };
    ASSERT_TRUE(envelope(giveLogin("13800000055", "mum-pass")).isSuccess());
    EXPECT_EQ(giveLogin("13800000056", "stolen").code(), ApiReply::Forbidden);
    EXPECT_TRUE(envelope(signIn(QStringLiteral("13800000055"), QStringLiteral("mum-pass"))).isSuccess());
    EXPECT_EQ(signIn(QStringLiteral("13800000056"), QStringLiteral("stolen")).code(), ApiReply::SignInRefused);

    // An account made from a QQ sign-in gets a phone and a password once, with its QQ identity.
    const ApiReply made = post(QStringLiteral("v5/users/sign_up_for_qq.json"),
                               {{"qq_openid", "QQ-1"}, {"qq_access_token", qqToken("QQ-1")}, {"account_name", "小Q"},
                                {"gender", "1"}, {"height", "170"},
                                {"birthday", "1990-01-01"}});
    ASSERT_TRUE(envelope(made).isSuccess()) << made.body().toStdString();
    const QString qqKey = sessionKeyOf(made);
    const auto bindQQ = [&](const char* login, const char* openId) {
        return post(QStringLiteral("v5/users/bind_phone.json"),
                    {{"terminal_user_session_key", qqKey}, {"user_id", QString::number(userIdOf(made))}, {"login", login},
                     {"password", "qq-pass"}, {"qq_openid", openId}});
    };
    EXPECT_EQ(bindQQ("13800000077", "QQ-OTHER").code(), ApiReply::Forbidden) << "another QQ identity";
    EXPECT_EQ(bindQQ("13800000001", "QQ-1").code(), ApiReply::AlreadyTaken) << "another account's phone";
    ASSERT_TRUE(envelope(bindQQ("13800000077", "QQ-1")).isSuccess());
    EXPECT_EQ(bindQQ("13800000078", "QQ-1").code(), ApiReply::Forbidden) << "only once";
    EXPECT_TRUE(envelope(signIn(QStringLiteral("13800000077"), QStringLiteral("qq-pass"))).isSuccess());
    EXPECT_EQ(signIn(QStringLiteral("13800000078"), QStringLiteral("qq-pass")).code(), ApiReply::SignInRefused);
}

TEST_F(SessionLifetimeTest, ASignInWritesAsLittleAfterThousandsOfSignInsAsAfterOne)
{
    const QString login = QStringLiteral("13800000071");
    signUp(login);
    DevServerDatabase& database = server->context().database;
    // The rows one sign-in changes, and the keys it leaves answering.
    const auto signInChanges = [&] {
        const qint64 before = database.stateStamp().own.rowsChanged;
        const ApiReply reply = signIn(login, QStringLiteral("secret1"));
        EXPECT_EQ(reply.code(), ApiReply::Success);
        return database.stateStamp().own.rowsChanged - before;
    };
    const qint64 second = signInChanges();
    // A server in use for a while: thousands of earlier keys of the account, all retired.
    ASSERT_TRUE(database.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                                                " INSERT INTO sessions (key_hash, user_id, current, created_at)"
                                                " SELECT 'earlier-' || i, (SELECT id FROM users WHERE login = ?), 0,"
                                                " '2026-01-01 00:00:00' FROM n"),
                                 {login}));
    EXPECT_EQ(signInChanges(), second);
    EXPECT_EQ(database.row(QStringLiteral("SELECT COUNT(*) AS n FROM sessions WHERE current = 1")).value("n").toInt(), 1);
}
