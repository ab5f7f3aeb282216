// The doors that sign in, make an account or send a reset code: what proof each needs, and how
// far one address, or all of them, gets through them.
#include "DevServerFixture.h"

#include "AccountRoutes.h"
#include "VerificationCodeRoutes.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

using Fields = QList<QPair<QString, QString>>;

class AccountDoorsTest : public DevServerTest
{
public:
    ApiReply postFrom(const QString& address, const QString& path, const Fields& fields, const QByteArray& verb = "POST")
    {
        return server->answer(verb, "/api/" + path.toUtf8(), "application/x-www-form-urlencoded", form(fields), address);
    }
    ApiReply getFrom(const QString& address, const QString& path, const Fields& fields)
    {
        return server->answer("GET", "/api/" + path.toUtf8() + '?' + form(fields), QByteArray(), QByteArray(), address);
    }
    qint64 count(const QString& query, const QVariantList& values = {})
    {
        return server->context().database.row(query, values).value(QStringLiteral("n")).toLongLong();
    }

    // The last code texted to `login`, read from the log as a developer would.
    QString textedCode(const QString& login) const
    {
        const QRegularExpression line(QStringLiteral("SMS to %1: verification code ([0-9]{4})$").arg(login));
        for (auto it = logLines.crbegin(); it != logLines.crend(); ++it) {
            const QRegularExpressionMatch match = line.match(*it);
            if (match.hasMatch())
                return match.captured(1);
        }
        return QString();
    }
    static QString otherThan(const QString& code)
    {
        return code == QLatin1String("4711") ? QStringLiteral("4712") : QStringLiteral("4711");
    }

    // Signs up `login`; the device token the phone that made it keeps.
    QString ownersDeviceToken(const QString& login)
    {
        const ApiReply made = post(QStringLiteral("v5/users/sign_up.json"), {{"login", login}, {"password", "owner-pass"}});
        EXPECT_TRUE(envelope(made).isSuccess()) << made.body().toStdString();
        return data(made).value(QStringLiteral("user")).toMap().value(QStringLiteral("device_token")).toString();
    }
};

// A token in each shape a forger could send beside an open id.
struct TokenShape
{
    const char* name;
    std::function<QString(const QString& openId)> make;
};

const TokenShape kForgedTokens[] = {
    {"no token", [](const QString&) { return QString(); }},
    {"QQ's token for another identity", [](const QString&) { return DevServerTest::qqToken(QStringLiteral("SOMEONE-ELSE")); }},
    {"an expired token",
     [](const QString& openId) {
         return QQAccessToken::make(DevServerTest::qqKey(), openId, QDateTime::currentDateTimeUtc().addSecs(-1));
     }},
    {"a token sealed with another key",
     [](const QString& openId) {
         return QQAccessToken::make(QByteArray(32, 'x'), openId, QDateTime::currentDateTimeUtc().addDays(1));
     }},
    {"a token whose expiry was moved on",
     [](const QString& openId) {
         QString token = DevServerTest::qqToken(openId);
         return token.replace(0, token.indexOf(u'.'), QString::number(QDateTime::currentSecsSinceEpoch() + 10 * 86400));
     }},
    {"a token cut short", [](const QString& openId) { return DevServerTest::qqToken(openId).chopped(2); }},
    {"a made-up token", [](const QString&) { return QStringLiteral("5d41402abc4b2a76b9719d911017c592"); }},
};

} // namespace

TEST_F(AccountDoorsTest, AQQIdentityIsTakenOnlyWithQQsTokenForIt)
{
    const QString owner = signUp(QStringLiteral("13800000001"), QStringLiteral("owner-pass"));
    // The identity an account holds already: signing in with it alone would take that account.
    const QString heldId = QStringLiteral("HELD-ID");
    ASSERT_TRUE(envelope(post(QStringLiteral("v5/users/bind_qq.json"),
                              {{"terminal_user_session_key", owner}, {"qq_openid", heldId}, {"qq_access_token", qqToken(heldId)}}))
                    .isSuccess());
    // An account of its own binds: the sign-ins below start new sessions of the first.
    const QString otherKey = signUp(QStringLiteral("13800000002"));
    // Each forgery is tried after the waits the ones before earned are over.
    qint64 clock = QDateTime::currentSecsSinceEpoch();
    server->context().throttle.setClock([&clock] { return clock; });
    const struct
    {
        const char* door;
        QString openId;
        std::function<ApiReply(const QString& openId, const QString& token)> send;
    } doors[] = {
        {"sign-in with the identity alone", heldId,
         [&](const QString& id, const QString& token) {
             return post(QStringLiteral("v5/users/sign_in.json"), {{"qq_openid", id}, {"qq_access_token", token}});
         }},
        {"sign-in with an identity no account holds", QStringLiteral("FREE-ID"),
         [&](const QString& id, const QString& token) {
             return post(QStringLiteral("v5/users/sign_in.json"), {{"qq_openid", id}, {"qq_access_token", token}});
         }},
        {"a password sign-in that binds the identity", QStringLiteral("BOUND-AT-SIGN-IN"),
         [&](const QString& id, const QString& token) {
             return post(QStringLiteral("v5/users/sign_in.json"), {{"login", "13800000001"}, {"password", "owner-pass"},
                                                                   {"qq_openid", id}, {"qq_access_token", token}, {"openid_flag", "-1"}});
         }},
        {"a QQ sign-up", QStringLiteral("NEW-QQ-ACCOUNT"),
         [&](const QString& id, const QString& token) {
             return post(QStringLiteral("v5/users/sign_up_for_qq.json"),
                         {{"qq_openid", id}, {"qq_access_token", token}, {"gender", "1"}, {"height", "170"}, {"birthday", "1990-01-01"}});
         }},
        {"binding the identity to a signed-in account", QStringLiteral("BOUND-LATER"),
         [&](const QString& id, const QString& token) {
             return post(QStringLiteral("v5/users/bind_qq.json"),
                         {{"terminal_user_session_key", otherKey}, {"qq_openid", id}, {"qq_access_token", token}});
         }},
    };
    for (const auto& door : doors) {
        SCOPED_TRACE(door.door);
        const QString before = storedData();
        for (const TokenShape& shape : kForgedTokens) {
            SCOPED_TRACE(shape.name);
            clock += 3600;
            const ApiReply refused = door.send(door.openId, shape.make(door.openId));
            EXPECT_EQ(refused.code(), ApiReply::SignInRefused) << refused.body().toStdString();
            EXPECT_EQ(envelope(refused).refusalText(), RefusalText::qqUnproven);
            EXPECT_TRUE(data(refused).value(QStringLiteral("user")).toMap().value(QStringLiteral("terminal_user_session_key")).isNull());
        }
        EXPECT_EQ(storedData(), before) << "nothing was made or bound";
    }
    // A server that was given no QQ key takes no identity, whatever the token.
    server->context().qqKey.clear();
    EXPECT_EQ(doors[0].send(heldId, qqToken(heldId)).code(), ApiReply::SignInRefused);
    server->context().qqKey = qqKey();
    // QQ's own token opens each door.
    for (const auto& door : doors) {
        SCOPED_TRACE(door.door);
        const ApiReply answered = door.send(door.openId, qqToken(door.openId));
        EXPECT_TRUE(envelope(answered).isSuccess()) << answered.body().toStdString();
    }
}

TEST_F(AccountDoorsTest, ForgedQQTokensAreSlowedByAddressWhileQQsOwnGetsThrough)
{
    const QString address = QStringLiteral("127.0.0.9");
    // The crowd's tries all fall within one second.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    server->context().throttle.setClock([now] { return now; });
    const auto tryIdentity = [&](const QString& openId, const QString& token, const QString& from) {
        return postFrom(from, QStringLiteral("v5/users/sign_in.json"), {{"qq_openid", openId}, {"qq_access_token", token}});
    };
    // Made-up identities, one after another, as a crowd tries them: past the address's free
    // failures each is turned away unchecked.
    int refused = 0;
    int waited = 0;
    for (int guess = 0; guess < SignInThrottle::freeFailuresPerAddress + 10; ++guess) {
        const int code = tryIdentity(QStringLiteral("MADE-UP-%1").arg(guess), QStringLiteral("forged"), address).code();
        refused += code == ApiReply::SignInRefused;
        waited += code == ApiReply::TooManyRequests;
    }
    EXPECT_EQ(refused, SignInThrottle::freeFailuresPerAddress + 1);
    EXPECT_EQ(waited, 9);
    // The owner's phone, on the same address, signs in with QQ's token at once.
    const ApiReply owner = tryIdentity(QStringLiteral("REAL-ID"), qqToken(QStringLiteral("REAL-ID")), address);
    EXPECT_TRUE(envelope(owner).isSuccess()) << owner.body().toStdString();
    // Another address is not held back by this one's forgeries.
    EXPECT_EQ(tryIdentity(QStringLiteral("MADE-UP-X"), QStringLiteral("forged"), QStringLiteral("127.0.0.10")).code(),
              ApiReply::SignInRefused);
}

TEST_F(AccountDoorsTest, EveryDoorThatMakesAnAccountCountsAgainstTheAddressAndAll)
{
    server->context().bounds.signUpsPerHour = 3;
    server->context().bounds.signUpsPerHourOverall = 5;
    const QString owner = signUp(QStringLiteral("13800000001"));
    int serial = 0;
    const struct
    {
        const char* door;
        std::function<ApiReply(const QString& address)> send;
    } doors[] = {
        {"sign-up",
         [&](const QString& address) {
             return postFrom(address, QStringLiteral("v5/users/sign_up.json"),
                             {{"login", QStringLiteral("1390000%1").arg(++serial, 4, 10, QLatin1Char('0'))}, {"password", "p1"}});
         }},
        {"QQ sign-up",
         [&](const QString& address) {
             const QString openId = QStringLiteral("QQ-%1").arg(++serial);
             return postFrom(address, QStringLiteral("v5/users/sign_up_for_qq.json"),
                             {{"qq_openid", openId}, {"qq_access_token", qqToken(openId)}});
         }},
        {"family member's sign-up",
         [&](const QString& address) {
             return postFrom(address, QStringLiteral("v5/users/second_user_sign_up.json"),
                             {{"terminal_user_session_key", owner},
                              {"login", QStringLiteral("1370000%1").arg(++serial, 4, 10, QLatin1Char('0'))},
                              {"password", "p1"}});
         }},
    };
    const QString users = QStringLiteral("SELECT COUNT(*) AS n FROM users");
    // One address takes its three through the doors together, then no door lets it make more.
    for (const auto& door : doors)
        EXPECT_TRUE(envelope(door.send(QStringLiteral("127.0.0.5"))).isSuccess()) << door.door;
    for (const auto& door : doors) {
        SCOPED_TRACE(door.door);
        const qint64 before = count(users);
        const ApiReply refused = door.send(QStringLiteral("127.0.0.5"));
        EXPECT_EQ(refused.code(), ApiReply::TooManyRequests);
        EXPECT_EQ(envelope(refused).refusalText(), RefusalText::tooManySignUps);
        EXPECT_EQ(count(users), before) << "no account was made";
    }
    // Others still get in, until all addresses together reach theirs.
    EXPECT_TRUE(envelope(doors[0].send(QStringLiteral("127.0.0.6"))).isSuccess());
    EXPECT_TRUE(envelope(doors[1].send(QStringLiteral("127.0.0.7"))).isSuccess());
    for (const auto& door : doors) {
        SCOPED_TRACE(door.door);
        EXPECT_EQ(door.send(QStringLiteral("127.0.0.8")).code(), ApiReply::TooManyRequests);
    }
}

TEST_F(AccountDoorsTest, AStrangersAsksAndGuessesNeverUseUpTheOwnersCodes)
{
    const QString login = QStringLiteral("13800000001");
    const QString deviceToken = ownersDeviceToken(login);
    ASSERT_FALSE(deviceToken.isEmpty());
    const QString stranger = QStringLiteral("127.0.0.66");
    const auto askFrom = [&](const QString& address, const QString& token) {
        Fields fields{{"login", login}, {"send_type", "0"}};
        if (!token.isEmpty())
            fields.append({"device_token", token});
        return getFrom(address, QStringLiteral("v5/users/identifying_code.json"), fields);
    };
    const auto resetFrom = [&](const QString& address, const QString& token, const QString& code) {
        Fields fields{{"login", login}, {"password", "new-pass"}, {"code", code}};
        if (!token.isEmpty())
            fields.append({"device_token", token});
        return postFrom(address, QStringLiteral("v5/users/reset_password.json"), fields, "PUT");
    };

    // The stranger uses up the number's codes for the hour, and guesses at the last one.
    for (int ask = 0; ask < VerificationCodeRoutes::sendsPerHour; ++ask)
        ASSERT_TRUE(envelope(askFrom(stranger, QString())).isSuccess()) << ask;
    EXPECT_EQ(askFrom(stranger, QString()).code(), ApiReply::TooManyRequests);
    EXPECT_EQ(askFrom(stranger, QStringLiteral("not-the-owners-token")).code(), ApiReply::TooManyRequests)
        << "a token of no phone of the account is no token";

    // The owner's phone still gets its code...
    ASSERT_TRUE(envelope(askFrom(QStringLiteral("127.0.0.1"), deviceToken)).isSuccess());
    const QString ownersCode = textedCode(login);
    // ...which the stranger's wrong guesses, however many, never kill...
    for (int guess = 0; guess < AccountRoutes::wrongCodesPerDay + 2; ++guess) {
        const int code = resetFrom(stranger, QString(), otherThan(ownersCode)).code();
        EXPECT_TRUE(code == ApiReply::WrongCode || code == ApiReply::TooManyRequests) << code;
    }
    EXPECT_EQ(resetFrom(stranger, QString(), ownersCode).code(), ApiReply::TooManyRequests)
        << "the stranger's road is closed for the day, even to the right digits";
    // ...and which resets the password from the owner's phone.
    EXPECT_TRUE(envelope(resetFrom(QStringLiteral("127.0.0.1"), deviceToken, ownersCode)).isSuccess());
    EXPECT_TRUE(envelope(signIn(login, QStringLiteral("new-pass"))).isSuccess());
}

TEST_F(AccountDoorsTest, CodesAndGuessesWithoutTheOwnersTokenAreBoundedByAddressAndOverAll)
{
    const QString login = QStringLiteral("13800000001");
    const QString deviceToken = ownersDeviceToken(login);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    DevServerDatabase& database = server->context().database;
    const auto askFrom = [&](const QString& address, const QString& token = QString()) {
        return getFrom(address, QStringLiteral("v5/users/identifying_code.json"),
                       {{"login", login}, {"send_type", "0"}, {"device_token", token}});
    };
    // An address that had codes sent to as many other numbers as it may within the hour.
    for (int sent = 0; sent < VerificationCodeRoutes::sendsPerAddressPerHour; ++sent)
        ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO sms_sends (login, sent_at, client) VALUES (?, ?, '127.0.0.5')"),
                                     {QStringLiteral("1370000%1").arg(sent), now - 60}));
    EXPECT_EQ(askFrom(QStringLiteral("127.0.0.5")).code(), ApiReply::TooManyRequests);
    EXPECT_TRUE(envelope(askFrom(QStringLiteral("127.0.0.6"))).isSuccess()) << "another address asks";

    // All addresses together at their bound: only the owner's phone is sent a code.
    for (int sent = 0; sent < VerificationCodeRoutes::sendsPerHourOverall; ++sent)
        ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO sms_sends (login, sent_at, client) VALUES (?, ?, ?)"),
                                     {QStringLiteral("1360000%1").arg(sent), now - 60, QStringLiteral("10.0.%1.1").arg(sent)}));
    EXPECT_EQ(askFrom(QStringLiteral("127.0.0.7")).code(), ApiReply::TooManyRequests);
    ASSERT_TRUE(envelope(askFrom(QStringLiteral("127.0.0.7"), deviceToken)).isSuccess());
    const QString ownersCode = textedCode(login);

    // Guesses: an address that guessed wrong at as many numbers as it may today is checked no
    // more, at any number; the owner's phone still is.
    const auto resetFrom = [&](const QString& address, const QString& code, const QString& token = QString()) {
        return postFrom(address, QStringLiteral("v5/users/reset_password.json"),
                        {{"login", login}, {"password", "new-pass"}, {"code", code}, {"device_token", token}}, "PUT");
    };
    for (int tried = 0; tried < AccountRoutes::wrongCodesPerAddressPerDay; ++tried)
        ASSERT_TRUE(database.execute(
            QStringLiteral("INSERT INTO sms_wrong_tries (login, tried_at, client) VALUES (?, ?, '127.0.0.8')"),
            {QStringLiteral("1350000%1").arg(tried), now - 3 * 3600}));
    const ApiReply guessed = resetFrom(QStringLiteral("127.0.0.8"), ownersCode);
    EXPECT_EQ(guessed.code(), ApiReply::TooManyRequests);
    EXPECT_EQ(envelope(guessed).refusalText(), RefusalText::tooManyWrongCodes);
    EXPECT_EQ(resetFrom(QStringLiteral("127.0.0.9"), otherThan(ownersCode)).code(), ApiReply::WrongCode)
        << "another address still has its tries";
    EXPECT_TRUE(envelope(resetFrom(QStringLiteral("127.0.0.8"), ownersCode, deviceToken)).isSuccess());
}

TEST_F(AccountDoorsTest, AnUnknownLoginIsAnsweredAsAWrongPasswordOrAWrongCodeIs)
{
    signUp(QStringLiteral("13800000001"), QStringLiteral("owner-pass"));
    const auto refusalOf = [](const ApiReply& reply) {
        return QStringLiteral("%1 %2 %3").arg(reply.httpStatus()).arg(reply.code()).arg(envelope(reply).refusalText());
    };
    EXPECT_EQ(refusalOf(signIn(QStringLiteral("13900000000"), QStringLiteral("owner-pass"))),
              refusalOf(signIn(QStringLiteral("13800000001"), QStringLiteral("wrong-pass"))));
    const auto reset = [&](const char* login) {
        return put(QStringLiteral("v5/users/reset_password.json"), {{"login", login}, {"password", "p1"}, {"code", "1234"}});
    };
    EXPECT_EQ(refusalOf(reset("13900000000")), refusalOf(reset("13800000001")));
}
