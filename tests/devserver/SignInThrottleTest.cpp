// Password guessing against the throttle's own clock: guesses stay slow for whoever makes them,
// per login and per address, while a phone that proved the password before signs in through
// any amount of guessing from elsewhere; every check of a password goes through it, and an
// attempt writes only what changes it.
#include "DevServerFixture.h"

#include "Credentials.h"
#include "DevServerDatabase.h"
#include "PasswordWork.h"
#include "SignInThrottle.h"

#include <QRegularExpression>

namespace {

const QString kHome = QStringLiteral("10.0.0.7");
const QString kElsewhere = QStringLiteral("172.16.4.9");
const QString kPassword = QStringLiteral("owner-pass");

// A phone that signed up, with the device token its sign-up gave it.
struct OwnersPhone
{
    QString login;
    QString deviceToken;
    QString sessionKey;
};

class SignInThrottleTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        server->context().throttle.setClock([this] { return nowMs / 1000; });
    }

    void passMs(qint64 ms) { nowMs += ms; }
    void passSeconds(qint64 seconds) { nowMs += seconds * 1000; }

    OwnersPhone ownersPhone(const QString& login)
    {
        const ApiReply reply = post(QStringLiteral("v5/users/sign_up.json"),
                                    {{"login", login}, {"password", kPassword}, {"account_name", QStringLiteral("老王")},
                                     {"gender", "1"}, {"height", "172"}, {"birthday", "1990-05-06"}});
        EXPECT_EQ(reply.code(), ApiReply::Success) << reply.body().toStdString();
        const QVariantMap user = data(reply).value(QStringLiteral("user")).toMap();
        return {login, user.value(QStringLiteral("device_token")).toString(),
                user.value(QStringLiteral("terminal_user_session_key")).toString()};
    }

    // A sign-in from `client`, with a device token when one is given.
    ApiReply signIn(const QString& login, const QString& password, const QString& client, const QString& token = QString())
    {
        QList<QPair<QString, QString>> fields{{"login", login}, {"password", password}};
        if (!token.isNull())
            fields.append({QStringLiteral("device_token"), token});
        return server->answer("POST", "/api/v5/users/sign_in.json", "application/x-www-form-urlencoded", form(fields), client);
    }

    ApiReply changePassword(const QString& key, const QString& oldPassword, const QString& client,
                            const QString& token = QString())
    {
        QList<QPair<QString, QString>> fields{
            {"terminal_user_session_key", key}, {"old_password", oldPassword}, {"password", "new-pass-1"}};
        if (!token.isNull())
            fields.append({QStringLiteral("device_token"), token});
        return server->answer("PUT", "/api/v5/users/update_password.json", "application/x-www-form-urlencoded",
                              form(fields), client);
    }

    // Asks for a reset code for `login` and resets its password with it; the reset's answer.
    ApiReply resetPassword(const QString& login, const QString& password)
    {
        EXPECT_TRUE(envelope(get(QStringLiteral("v5/users/identifying_code.json"), {{"login", login}, {"send_type", "0"}}))
                        .isSuccess());
        QString code;
        const QRegularExpression texted(QStringLiteral("SMS to %1: verification code ([0-9]{4})$").arg(login));
        for (const QString& line : std::as_const(logLines))
            if (const QRegularExpressionMatch match = texted.match(line); match.hasMatch())
                code = match.captured(1);
        EXPECT_FALSE(code.isEmpty());
        return put(QStringLiteral("v5/users/reset_password.json"), {{"login", login}, {"password", password}, {"code", code}});
    }

    static QString tokenOf(const ApiReply& reply)
    {
        return data(reply).value(QStringLiteral("user")).toMap().value(QStringLiteral("device_token")).toString();
    }

    qint64 nowMs = 1'800'000'000'000;
};

} // namespace

TEST_F(SignInThrottleTest, TheOwnersPhoneSignsInThroughAMinuteOfGuessesAndTheSlowGuessesAfter)
{
    const OwnersPhone phone = ownersPhone(QStringLiteral("13800000201"));
    ASSERT_FALSE(phone.deviceToken.isEmpty());

    // A wrong password every 100 ms for a minute, from the owner's own address; every second the
    // owner signs in from his phone.
    int checked = 0;
    int ownerSignIns = 0;
    for (int tick = 0; tick < 600; ++tick) {
        const ApiReply guess = signIn(phone.login, QStringLiteral("guess%1").arg(tick), kHome);
        if (guess.code() == ApiReply::SignInRefused)
            ++checked;
        else
            ASSERT_EQ(guess.code(), ApiReply::TooManyRequests) << tick;
        if (tick % 10 == 5) {
            const ApiReply owner = signIn(phone.login, kPassword, kHome, phone.deviceToken);
            ASSERT_EQ(owner.code(), ApiReply::Success) << "second " << tick / 10 << ": " << owner.body().toStdString();
            EXPECT_EQ(tokenOf(owner), phone.deviceToken) << "the phone keeps its token";
            ++ownerSignIns;
        }
        passMs(100);
    }
    EXPECT_EQ(ownerSignIns, 60);
    // Five slips, then waits of 1, 2, 4, 8 and 16 seconds: a minute holds eleven checked guesses.
    EXPECT_LE(checked, 12);
    EXPECT_GE(checked, SignInThrottle::freeFailures + 1);
    // A phone that never proved the password waits like the guesser.
    EXPECT_EQ(signIn(phone.login, kPassword, kHome).code(), ApiReply::TooManyRequests);

    // The wait grows to five minutes; from then on one guess every 300 s is checked each time,
    // for two hours. The owner's phone gets in between them, a new phone never does, and the
    // owner's sign-ins give the guesser no fresh free tries.
    for (int guess = 0; guess < 30 && SignInThrottle::waitAfter(checked) < SignInThrottle::longestWaitSeconds; ++guess) {
        passSeconds(SignInThrottle::waitAfter(checked));
        ASSERT_EQ(signIn(phone.login, QStringLiteral("growing%1").arg(guess), kElsewhere).code(), ApiReply::SignInRefused);
        ++checked;
    }
    ASSERT_EQ(SignInThrottle::waitAfter(checked), SignInThrottle::longestWaitSeconds);
    for (int round = 0; round < 24; ++round) {
        passSeconds(SignInThrottle::longestWaitSeconds);
        ASSERT_EQ(signIn(phone.login, QStringLiteral("slow%1").arg(round), kElsewhere).code(), ApiReply::SignInRefused) << round;
        passSeconds(1);
        EXPECT_EQ(signIn(phone.login, kPassword, kHome, phone.deviceToken).code(), ApiReply::Success) << round;
        EXPECT_EQ(signIn(phone.login, kPassword, kElsewhere).code(), ApiReply::TooManyRequests) << round;
        EXPECT_EQ(signIn(phone.login, QStringLiteral("fresh%1").arg(round), kElsewhere).code(), ApiReply::TooManyRequests)
            << round;
    }

    // The throttle is kept in the data folder: a restarted server still holds the guesser back
    // and still knows the owner's phone.
    restartServer();
    server->context().throttle.setClock([this] { return nowMs / 1000; });
    EXPECT_EQ(signIn(phone.login, QStringLiteral("after-restart"), kElsewhere).code(), ApiReply::TooManyRequests);
    EXPECT_EQ(signIn(phone.login, kPassword, kHome, phone.deviceToken).code(), ApiReply::Success);
}

TEST_F(SignInThrottleTest, EachRoadCountsOnlyItsOwnFailures)
{
    struct Case
    {
        const char* name;
        // Who guesses: with the owner's token, another account's token or none; from which address.
        enum Token { None, Owners, Others } token;
        const char* address;
        // After twelve wrong guesses in a second: the owner's phone (home), a new phone at home,
        // a new phone elsewhere.
        int ownersPhone;
        int newPhoneAtHome;
        int newPhoneElsewhere;
    };
    const Case cases[] = {
        {"a guesser without a token", Case::None, "172.16.4.9", ApiReply::Success, ApiReply::TooManyRequests,
         ApiReply::TooManyRequests},
        {"a guesser with the owner's phone", Case::Owners, "172.16.4.9", ApiReply::TooManyRequests, ApiReply::Success,
         ApiReply::Success},
        {"a guesser with another account's token", Case::Others, "172.16.4.9", ApiReply::Success,
         ApiReply::TooManyRequests, ApiReply::TooManyRequests},
        {"a guesser at the owner's address", Case::None, "10.0.0.7", ApiReply::Success, ApiReply::TooManyRequests,
         ApiReply::TooManyRequests},
    };
    int account = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OwnersPhone phone = ownersPhone(QStringLiteral("1380000%1").arg(300 + account++, 4, 10, QLatin1Char('0')));
        const OwnersPhone other = ownersPhone(QStringLiteral("1380000%1").arg(300 + account++, 4, 10, QLatin1Char('0')));
        const QString token = c.token == Case::Owners ? phone.deviceToken
                              : c.token == Case::Others ? other.deviceToken
                                                        : QString();
        for (int guess = 0; guess < 12; ++guess) {
            signIn(phone.login, QStringLiteral("guess%1").arg(guess), QString::fromLatin1(c.address), token);
            passMs(100);
        }
        EXPECT_EQ(signIn(phone.login, kPassword, kHome, phone.deviceToken).code(), c.ownersPhone);
        EXPECT_EQ(signIn(phone.login, kPassword, kHome).code(), c.newPhoneAtHome);
        EXPECT_EQ(signIn(phone.login, kPassword, kElsewhere).code(), c.newPhoneElsewhere);
        // The other account is untouched by guesses at the first one.
        EXPECT_EQ(signIn(other.login, kPassword, kElsewhere).code(), ApiReply::Success);
        passSeconds(SignInThrottle::memorySeconds);
    }
}

TEST_F(SignInThrottleTest, GuessesAtUnknownLoginsFromOneAddressSlowThoseGuessesButNoPhoneOfARealAccount)
{
    const OwnersPhone phone = ownersPhone(QStringLiteral("13800000401"));
    // One wrong password each at forty logins nobody holds.
    int checked = 0;
    for (int i = 0; i < 40; ++i) {
        const ApiReply guess = signIn(QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("x"), kHome);
        checked += guess.code() == ApiReply::SignInRefused ? 1 : 0;
        passMs(10);
    }
    EXPECT_EQ(checked, SignInThrottle::freeFailuresPerAddress + 1) << "the address waits after its free failures";
    // A phone that never signed in, a family member's without a token, gets in from that address.
    EXPECT_EQ(signIn(phone.login, kPassword, kHome).code(), ApiReply::Success) << "a new phone at that address";
    EXPECT_EQ(signIn(phone.login, kPassword, kElsewhere).code(), ApiReply::Success) << "a new phone elsewhere";
    EXPECT_EQ(signIn(phone.login, kPassword, kHome, phone.deviceToken).code(), ApiReply::Success) << "the owner's phone";
    EXPECT_EQ(signIn(QStringLiteral("13900009999"), QStringLiteral("x"), kHome).code(), ApiReply::TooManyRequests)
        << "the next unknown login from there";
    // A login that becomes an account leaves the address's count.
    ownersPhone(QStringLiteral("13900000000"));
    // A day later the address is forgotten.
    passSeconds(SignInThrottle::memorySeconds);
    EXPECT_EQ(signIn(QStringLiteral("13900009999"), QStringLiteral("x"), kHome).code(), ApiReply::SignInRefused);
}

TEST_F(SignInThrottleTest, ANewPasswordEndsTheOtherPhonesTokensAndWhatWasCountedOnThem)
{
    const struct {
        const char* name;
        bool byReset;  // by a texted code, else changed on the owner's phone with the old password
    } cases[] = {
        {"a change on the owner's phone", false},
        {"a reset by texted code", true},
    };
    int account = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OwnersPhone phone = ownersPhone(QStringLiteral("1380000%1").arg(900 + account++, 4, 10, QLatin1Char('0')));
        // Before the change, a guesser signs in with the password once on ten phones of his own,
        // and spends one token's free failures.
        QStringList stolen;
        for (int i = 0; i < 10; ++i)
            stolen << tokenOf(signIn(phone.login, kPassword, kElsewhere));
        for (int guess = 0; guess <= SignInThrottle::freeFailures; ++guess)
            signIn(phone.login, QStringLiteral("guess%1").arg(guess), kElsewhere, stolen.first());
        ASSERT_EQ(signIn(phone.login, kPassword, kElsewhere, stolen.first()).code(), ApiReply::TooManyRequests);

        QString newPassword = QStringLiteral("after-change");
        if (c.byReset) {
            ASSERT_EQ(resetPassword(phone.login, newPassword).code(), ApiReply::Success);
        } else {
            // A phone that never signed in is new again; the owner's keeps its token.
            const QString ownersKey = sessionKeyOf(signIn(phone.login, kPassword, kHome, phone.deviceToken));
            ASSERT_EQ(changePassword(ownersKey, kPassword, kHome, phone.deviceToken).code(), ApiReply::Success);
            newPassword = QStringLiteral("new-pass-1");
            EXPECT_EQ(tokenOf(signIn(phone.login, newPassword, kHome, phone.deviceToken)), phone.deviceToken);
        }
        // Every stolen token is a plain phone now: its guesses count on the login, and the one
        // that was held back is not any more.
        int checked = 0;
        for (const QString& token : std::as_const(stolen)) {
            const ApiReply guess = signIn(phone.login, QStringLiteral("wrong"), kElsewhere, token);
            checked += guess.code() == ApiReply::SignInRefused ? 1 : 0;
        }
        EXPECT_EQ(checked, SignInThrottle::freeFailures + 1) << "ten tokens buy no more than a new phone";
        EXPECT_EQ(server->context().database.row(QStringLiteral("SELECT COUNT(*) AS n FROM sign_in_failures WHERE device_id != 0"))
                      .value("n")
                      .toInt(),
                  0);
        if (!c.byReset)
            EXPECT_EQ(signIn(phone.login, newPassword, kHome, phone.deviceToken).code(), ApiReply::Success)
                << "the owner's phone, through the guesses";
        passSeconds(SignInThrottle::memorySeconds);
    }
}

TEST_F(SignInThrottleTest, AChangeOfPasswordChecksTheOldOneThroughTheSameThrottle)
{
    const OwnersPhone phone = ownersPhone(QStringLiteral("13800000501"));
    // A session key left on another phone, without the owner's token, guesses the old password.
    const QString taken = sessionKeyOf(signIn(phone.login, kPassword, kElsewhere));
    ASSERT_FALSE(taken.isEmpty());
    const qint64 derivationsBefore = Credentials::derivationsOnThisThread();
    int checked = 0;
    for (int guess = 0; guess < 100; ++guess) {
        const ApiReply reply = changePassword(taken, QStringLiteral("old%1").arg(guess), kElsewhere);
        if (reply.code() == ApiReply::WrongPassword)
            ++checked;
        else
            ASSERT_EQ(reply.code(), ApiReply::TooManyRequests) << guess << reply.body().toStdString();
        passMs(50);
    }
    EXPECT_EQ(checked, SignInThrottle::freeFailures + 3) << "five seconds of guessing";
    EXPECT_LE(Credentials::derivationsOnThisThread() - derivationsBefore, checked) << "a held-back guess is not derived";
    // The guesses count against the login: a sign-in from a new phone waits too.
    EXPECT_EQ(signIn(phone.login, kPassword, kElsewhere).code(), ApiReply::TooManyRequests);
    // The owner's phone changes the password meanwhile.
    const QString ownersKey = sessionKeyOf(signIn(phone.login, kPassword, kHome, phone.deviceToken));
    ASSERT_FALSE(ownersKey.isEmpty());
    EXPECT_EQ(changePassword(ownersKey, kPassword, kHome, phone.deviceToken).code(), ApiReply::Success);

    EXPECT_EQ(changePassword(taken, QStringLiteral("late"), kElsewhere).code(), ApiReply::SessionKicked)
        << "the change ended the other keys";
}

TEST_F(SignInThrottleTest, AnAttemptHeldBackWritesNothingAndNoWorkIsMadeAheadOfIt)
{
    const OwnersPhone phone = ownersPhone(QStringLiteral("13800000601"));
    for (int guess = 0; guess <= SignInThrottle::freeFailures; ++guess)
        ASSERT_EQ(signIn(phone.login, QStringLiteral("guess%1").arg(guess), kElsewhere).code(), ApiReply::SignInRefused);
    const auto parsedSignIn = [&](const QString& client) {
        ApiRequest request = *ApiRequest::parse("POST", "/api/v5/users/sign_in.json", "application/x-www-form-urlencoded",
                                                form({{"login", phone.login}, {"password", kPassword}}))
                                  .request;
        request.client = client;
        return request;
    };
    DevServerDatabase& database = server->context().database;

    const DevServerDatabase::StateStamp before = database.stateStamp();
    EXPECT_TRUE(PasswordWork::forRequest(parsedSignIn(kElsewhere), server->context()).isEmpty())
        << "a held-back sign-in is derived by nobody";
    for (int tries = 0; tries < 3; ++tries)
        EXPECT_EQ(signIn(phone.login, kPassword, kElsewhere).code(), ApiReply::TooManyRequests);
    EXPECT_EQ(database.stateStamp(), before) << "held-back attempts, and the work ahead of them, wrote nothing";
    // The stamp does see a write: a failure changes the throttle.
    EXPECT_EQ(signIn(QStringLiteral("13999999999"), kPassword, kHome).code(), ApiReply::SignInRefused);
    EXPECT_NE(database.stateStamp(), before);

    // The owner's phone is derived ahead, as a sign-in that will be checked.
    ApiRequest owners = parsedSignIn(kElsewhere);
    owners.fields.append({QStringLiteral("device_token"), phone.deviceToken});
    EXPECT_FALSE(PasswordWork::forRequest(owners, server->context()).isEmpty());
}

TEST_F(SignInThrottleTest, AResetByTextedCodeLetsANewPhoneInWithTheNewPassword)
{
    const OwnersPhone phone = ownersPhone(QStringLiteral("13800000701"));
    for (int guess = 0; guess < 15; ++guess) {
        signIn(phone.login, QStringLiteral("guess%1").arg(guess), kElsewhere);
        passSeconds(2);
    }
    ASSERT_EQ(signIn(phone.login, kPassword, kHome).code(), ApiReply::TooManyRequests);
    ASSERT_EQ(resetPassword(phone.login, QStringLiteral("after-reset")).code(), ApiReply::Success);
    EXPECT_EQ(signIn(phone.login, QStringLiteral("after-reset"), kHome).code(), ApiReply::Success);
}

TEST_F(SignInThrottleTest, DeviceTokensAreGivenAtGoodSignInsKeptAsDigestsAndBoundedPerAccount)
{
    const OwnersPhone phone = ownersPhone(QStringLiteral("13800000801"));
    const OwnersPhone other = ownersPhone(QStringLiteral("13800000802"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(phone.deviceToken).hasMatch()) << phone.deviceToken.toStdString();

    // A new phone gets a token of its own; a phone sends its token and keeps it; another
    // account's token is no token for this one.
    const QString second = tokenOf(signIn(phone.login, kPassword, kHome));
    EXPECT_FALSE(second.isEmpty());
    EXPECT_NE(second, phone.deviceToken);
    EXPECT_EQ(tokenOf(signIn(phone.login, kPassword, kHome, second)), second);
    const QString forOther = tokenOf(signIn(phone.login, kPassword, kHome, other.deviceToken));
    EXPECT_NE(forOther, other.deviceToken);
    EXPECT_FALSE(forOther.isEmpty());

    DevServerDatabase& database = server->context().database;
    const QList<QVariantMap> kept = database.rows(QStringLiteral("SELECT digest FROM device_tokens"));
    for (const QVariantMap& row : kept) {
        const QString digest = row.value(QStringLiteral("digest")).toString();
        EXPECT_NE(digest, phone.deviceToken);
        EXPECT_NE(digest, second);
    }
    EXPECT_EQ(database.row(QStringLiteral("SELECT COUNT(*) AS n FROM device_tokens WHERE digest = ?"),
                           {Credentials::digest(second)})
                  .value("n")
                  .toInt(),
              1);

    // Phone after phone: the account keeps its newest tokens; the oldest one is plain again.
    for (int i = 0; i < SignInThrottle::tokensPerAccount; ++i)
        ASSERT_FALSE(tokenOf(signIn(phone.login, kPassword, kHome)).isEmpty());
    EXPECT_EQ(database.row(QStringLiteral("SELECT COUNT(*) AS n FROM device_tokens WHERE account_id ="
                                          " (SELECT id FROM users WHERE login = ?)"),
                           {phone.login})
                  .value("n")
                  .toInt(),
              SignInThrottle::tokensPerAccount);
    EXPECT_NE(tokenOf(signIn(phone.login, kPassword, kHome, phone.deviceToken)), phone.deviceToken);
}
