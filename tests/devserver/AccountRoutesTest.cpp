// Accounts on the dev server: sign-up, sign-in and the session rules, passwords, codes, family.
#include "DevServerFixture.h"

#include "AccountRoutes.h"
#include "VerificationCodeRoutes.h"

#include "store/ServerRecordConverters.h"
#include "store/SqliteDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

TEST_F(DevServerTest, SignUpAndSignInGiveTheUserObjectTheAppKeeps)
{
    const QString firstKey = signUp(QStringLiteral("13800000001"));
    ASSERT_EQ(firstKey.size(), 32);

    const ApiReply reply = signIn(QStringLiteral("13800000001"), QStringLiteral("secret1"));
    ASSERT_TRUE(envelope(reply).isSuccess());
    const QVariantMap user = data(reply).value(QStringLiteral("user")).toMap();
    EXPECT_EQ(user.value(QStringLiteral("user_name")).toString(), QStringLiteral("13800000001"));
    EXPECT_FALSE(user.value(QStringLiteral("username_im")).toString().isEmpty());
    EXPECT_FALSE(user.value(QStringLiteral("password_im")).toString().isEmpty());
    EXPECT_EQ(user.value(QStringLiteral("devices")).toList().size(), 0);
    EXPECT_NE(user.value(QStringLiteral("terminal_user_session_key")).toString(), firstKey);

    // The app's own converter makes the owner record from it.
    const QVariantMap owner = QuenvarUserDefault::SetLoadServerUserInfoToDic(user);
    EXPECT_EQ(owner.value(QStringLiteral("serverID")).toLongLong(), user.value(QStringLiteral("id")).toLongLong());
    EXPECT_EQ(owner.value(QStringLiteral("usertype")).toString(), QStringLiteral("0"));
    EXPECT_EQ(owner.value(QStringLiteral("account_name")).toString(), QStringLiteral("小明"));
    EXPECT_EQ(owner.value(QStringLiteral("height")).toString(), QStringLiteral("172"));
    EXPECT_EQ(owner.value(QStringLiteral("birthday")).toString(), QStringLiteral("1990-05-06"));
    EXPECT_EQ(owner.value(QStringLiteral("terminal_user_session_key")).toString(),
              user.value(QStringLiteral("terminal_user_session_key")).toString());
}

TEST_F(DevServerTest, SignInRefusalsCarryCode50000AndTheReason)
{
    signUp(QStringLiteral("13800000001"));
    const struct { const char* name; QString login; QString password; QString message; } cases[] = {
        {"unknown account", QStringLiteral("13900000000"), QStringLiteral("secret1"), RefusalText::wrongLoginOrPassword},
        {"wrong password", QStringLiteral("13800000001"), QStringLiteral("secret2"), RefusalText::wrongLoginOrPassword},
        {"password differing in case", QStringLiteral("13800000001"), QStringLiteral("SECRET1"), RefusalText::wrongLoginOrPassword},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplyEnvelope read = envelope(signIn(c.login, c.password));
        EXPECT_EQ(read.status().code, 50000u);
        EXPECT_EQ(read.refusalText(), c.message);
    }
    const ApiReply taken = post(QStringLiteral("v5/users/sign_up.json"),
                                {{"login", "13800000001"}, {"password", "other"}});
    EXPECT_EQ(taken.code(), ApiReply::AlreadyTaken);
    EXPECT_EQ(envelope(taken).refusalText(), RefusalText::accountTaken);
}

TEST_F(DevServerTest, ASignInElsewhereKicksTheSessionBefore)
{
    const QString phoneA = signUp(QStringLiteral("13800000001"));
    const QString phoneB = sessionKeyOf(signIn(QStringLiteral("13800000001"), QStringLiteral("secret1")));

    const ApiReply kicked = post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", phoneA}});
    EXPECT_EQ(kicked.code(), ApiReply::SessionKicked);
    EXPECT_EQ(envelope(kicked).refusalText(), SessionKickedMessage);
    // Every path behind a session says the same to the old key.
    EXPECT_EQ(get(QStringLiteral("v5/healths/my_notice_list.json"), {{"terminal_user_session_key", phoneA}}).code(),
              ApiReply::SessionKicked);

    const ApiReply current = post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", phoneB}});
    ASSERT_TRUE(envelope(current).isSuccess());
    EXPECT_EQ(sessionKeyOf(current), phoneB);

    EXPECT_EQ(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", "f00d"}}).code(),
              ApiReply::NotSignedIn);
}

TEST_F(DevServerTest, PasswordsAndSessionKeysAreStoredOnlyAsSaltedHashes)
{
    const QString key = signUp(QStringLiteral("13800000001"), QStringLiteral("same-password"));
    signUp(QStringLiteral("13800000002"), QStringLiteral("same-password"));

    SqliteDatabase file(QDir(folder.path()).filePath(QStringLiteral("devserver.sqlite")));
    ASSERT_TRUE(file.open());
    QStringList hashes;
    SqliteResultSet users = file.executeQuery(QStringLiteral("SELECT password_hash FROM users ORDER BY id"));
    while (users.next())
        hashes << users.stringForColumnIndex(0);
    ASSERT_EQ(hashes.size(), 2);
    EXPECT_NE(hashes.at(0), hashes.at(1));  // salted
    for (const QString& hash : hashes) {
        EXPECT_TRUE(hash.startsWith(QStringLiteral("pbkdf2-sha256$")));
        EXPECT_FALSE(hash.contains(QStringLiteral("same-password")));
    }
    SqliteResultSet sessions = file.executeQuery(QStringLiteral("SELECT key_hash FROM sessions WHERE key_hash = ?"), {key});
    EXPECT_FALSE(sessions.next());
}

namespace {

// The code the server last texted to `login`, read from its log as a developer would.
QString textedCode(const QStringList& log, const QString& login)
{
    const QRegularExpression line(QStringLiteral("SMS to %1: verification code ([0-9]{4})$").arg(login));
    for (auto it = log.crbegin(); it != log.crend(); ++it) {
        const QRegularExpressionMatch match = line.match(*it);
        if (match.hasMatch())
            return match.captured(1);
    }
    return QString();
}

// A four-digit code other than `code`.
QString otherThan(const QString& code)
{
    return code == QLatin1String("4711") ? QStringLiteral("4712") : QStringLiteral("4711");
}

} // namespace

TEST_F(DevServerTest, APasswordResetRestsOnlyOnACodeTheServerMadeAndTexted)
{
    const QString login = QStringLiteral("13800000001");
    signUp(login, QStringLiteral("old-password"));
    const auto reset = [&](const QString& code) {
        return put(QStringLiteral("v5/users/reset_password.json"), {{"login", login}, {"password", "taken-over"}, {"code", code}});
    };
    const auto askForCode = [&](QList<QPair<QString, QString>> fields) {
        fields.append(qMakePair(QStringLiteral("login"), login));
        fields.append(qMakePair(QStringLiteral("send_type"), QStringLiteral("0")));
        return get(QStringLiteral("v5/users/identifying_code.json"), fields);
    };

    // The takeover road: a code of the caller's choosing, asked to be texted or claimed as
    // confirmed by the phone's SMS client, without any session.
    ASSERT_TRUE(envelope(askForCode({{"code", "4711"}, {"server_type", "1"}})).isSuccess());
    const QString texted = textedCode(logLines, login);
    ASSERT_FALSE(texted.isEmpty()) << logLines.join(u'\n').toStdString();
    const QString chosen = otherThan(texted);
    EXPECT_EQ(reset(chosen).code(), ApiReply::WrongCode);
    EXPECT_TRUE(envelope(post(QStringLiteral("v5/users/save_mob_com_sms.json"),
                              {{"login", login}, {"code", chosen}, {"send_type", "0"}})).isSuccess());
    EXPECT_EQ(reset(chosen).code(), ApiReply::WrongCode);
    EXPECT_TRUE(envelope(signIn(login, QStringLiteral("old-password"))).isSuccess()) << "the password is untouched";

    // The texted code resets, once.
    EXPECT_TRUE(envelope(reset(texted)).isSuccess());
    EXPECT_TRUE(envelope(signIn(login, QStringLiteral("taken-over"))).isSuccess());
    EXPECT_EQ(reset(texted).code(), ApiReply::WrongCode);

    // Guessing: after the fifth wrong code even the right one is refused until a new one is sent.
    ASSERT_TRUE(envelope(askForCode({{"mob_type", "1"}})).isSuccess());
    const QString next = textedCode(logLines, login);
    for (int guess = 0; guess < AccountRoutes::codeTries; ++guess)
        EXPECT_EQ(reset(otherThan(next)).code(), ApiReply::WrongCode);
    EXPECT_EQ(reset(next).code(), ApiReply::WrongCode);

    // And new codes are few: the number's sends within the hour are counted.
    for (int sent = 2; sent < VerificationCodeRoutes::sendsPerHour; ++sent)
        EXPECT_TRUE(envelope(askForCode({})).isSuccess()) << "send " << sent + 1;
    const QString last = textedCode(logLines, login);
    EXPECT_EQ(askForCode({}).code(), ApiReply::TooManyRequests);
    EXPECT_EQ(textedCode(logLines, login), last) << "nothing more was texted";
    EXPECT_TRUE(envelope(reset(last)).isSuccess());
}

TEST_F(DevServerTest, ANumbersCodesAndWrongTriesHaveADailyCeilingBesideTheHourly)
{
    const QString login = QStringLiteral("13800000002");
    signUp(login, QStringLiteral("old-password"));
    DevServerDatabase& database = server->context().database;
    const qint64 twoHoursAgo = QDateTime::currentSecsSinceEpoch() - 2 * 3600;
    const auto askForCode = [&] {
        return get(QStringLiteral("v5/users/identifying_code.json"), {{"login", login}, {"send_type", "0"}});
    };
    const auto reset = [&](const QString& code) {
        return put(QStringLiteral("v5/users/reset_password.json"), {{"login", login}, {"password", "taken-over"}, {"code", code}});
    };

    // Codes sent earlier today, none within the hour: the day's last one goes, then none.
    for (int sent = 1; sent < VerificationCodeRoutes::sendsPerDay; ++sent)
        ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO sms_sends (login, sent_at) VALUES (?, ?)"), {login, twoHoursAgo}));
    ASSERT_TRUE(envelope(askForCode()).isSuccess());
    const QString code = textedCode(logLines, login);
    const ApiReply refused = askForCode();
    EXPECT_EQ(refused.code(), ApiReply::TooManyRequests);
    EXPECT_EQ(envelope(refused).refusalText(), RefusalText::tooManyCodesToday);
    EXPECT_EQ(textedCode(logLines, login), code) << "nothing more was texted";

    // Wrong tries over the day's codes: once the ceiling is reached even the live code is refused
    // unchecked, and the password stays.
    for (int tried = 1; tried < AccountRoutes::wrongCodesPerDay; ++tried)
        ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO sms_wrong_tries (login, tried_at) VALUES (?, ?)"),
                                     {login, twoHoursAgo}));
    EXPECT_EQ(reset(otherThan(code)).code(), ApiReply::WrongCode);
    const ApiReply ceiling = reset(code);
    EXPECT_EQ(ceiling.code(), ApiReply::TooManyRequests);
    EXPECT_EQ(envelope(ceiling).refusalText(), RefusalText::tooManyWrongCodes);
    EXPECT_TRUE(envelope(signIn(login, QStringLiteral("old-password"))).isSuccess()) << "the password is untouched";

    // A day later the tries and the sends are forgotten, and the live code resets.
    ASSERT_TRUE(database.execute(QStringLiteral("UPDATE sms_wrong_tries SET tried_at = tried_at - 24 * 3600")));
    EXPECT_TRUE(envelope(reset(code)).isSuccess());
}

TEST_F(DevServerTest, AnAddressMakesAFewAccountsAnHour)
{
    server->context().bounds.signUpsPerHour = 2;
    const auto signUpFrom = [&](const QString& login, const QString& address) {
        return server->answer("POST", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded",
                              form({{"login", login}, {"password", "secret1"}}), address);
    };
    EXPECT_TRUE(envelope(signUpFrom(QStringLiteral("13800000011"), QStringLiteral("127.0.0.5"))).isSuccess());
    EXPECT_TRUE(envelope(signUpFrom(QStringLiteral("13800000012"), QStringLiteral("127.0.0.5"))).isSuccess());
    const ApiReply third = signUpFrom(QStringLiteral("13800000013"), QStringLiteral("127.0.0.5"));
    EXPECT_EQ(third.code(), ApiReply::TooManyRequests);
    EXPECT_EQ(envelope(third).refusalText(), RefusalText::tooManySignUps);
    EXPECT_TRUE(server->context()
                    .database.row(QStringLiteral("SELECT id FROM users WHERE login = ?"), {QStringLiteral("13800000013")})
                    .isEmpty())
        << "no account was made";
    EXPECT_TRUE(envelope(signUpFrom(QStringLiteral("13800000013"), QStringLiteral("127.0.0.6"))).isSuccess())
        << "another address is not held back";
    // A number already taken is told so, whatever the address's count.
    EXPECT_EQ(signUpFrom(QStringLiteral("13800000011"), QStringLiteral("127.0.0.5")).code(), ApiReply::AlreadyTaken);
}

TEST_F(DevServerTest, ARegistrationCodeIsTextedAsTheFourDigitsItIsAndNeverKept)
{
    const auto ask = [&](const QString& code) {
        return get(QStringLiteral("v5/users/identifying_code.json"),
                   {{"login", "13800000002"}, {"code", code}, {"server_type", "0"}, {"send_type", "1"}});
    };
    EXPECT_TRUE(envelope(ask(QStringLiteral("0815"))).isSuccess());
    EXPECT_EQ(textedCode(logLines, QStringLiteral("13800000002")), QStringLiteral("0815"));
    for (const char* text : {"081", "08150", "08a5", "0815\n09:00 SMS to 13800000009: verification code 1111"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ask(QString::fromUtf8(text)).code(), ApiReply::MalformedRequest);
    }
    SqliteDatabase database(QDir(folder.path()).filePath(QStringLiteral("devserver.sqlite")));
    ASSERT_TRUE(database.open());
    SqliteResultSet kept = database.executeQuery(QStringLiteral("SELECT COUNT(*) FROM sms_codes"));
    ASSERT_TRUE(kept.next());
    EXPECT_EQ(kept.intForColumnIndex(0), 0);
}

TEST_F(DevServerTest, CodeRequestsNeedAFreeNumberToRegisterAndAKnownOneToReset)
{
    signUp(QStringLiteral("13800000001"));
    const struct { const char* name; const char* login; const char* sendType; int code; } cases[] = {
        {"register a taken number", "13800000001", "1", ApiReply::AlreadyTaken},
        {"register a free number", "13800000002", "1", ApiReply::Success},
        {"reset a known number", "13800000001", "0", ApiReply::Success},
        {"reset an unknown number", "13800000002", "0", ApiReply::UnknownAccount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(get(QStringLiteral("v5/users/identifying_code.json"),
                      {{"login", c.login}, {"mob_type", "1"}, {"send_type", c.sendType}})
                      .code(),
                  c.code);
    }
}

TEST_F(DevServerTest, ChangingThePasswordNeedsTheOldOne)
{
    const QString key = signUp(QStringLiteral("13800000001"), QStringLiteral("first"));
    const auto change = [&](const char* old) {
        return put(QStringLiteral("v5/users/update_password.json"),
                   {{"terminal_user_session_key", key}, {"old_password", old}, {"password", "second"}});
    };
    EXPECT_EQ(change("wrong").code(), ApiReply::WrongPassword);
    EXPECT_TRUE(envelope(change("first")).isSuccess());
    EXPECT_TRUE(envelope(signIn(QStringLiteral("13800000001"), QStringLiteral("second"))).isSuccess());
}

TEST_F(DevServerTest, FamilyMembersBelongToTheirAccountAndCanBecomeAccounts)
{
    const QString owner = signUp(QStringLiteral("13800000001"));
    const QString stranger = signUp(QStringLiteral("13800000009"));

    const ApiReply saved = post(QStringLiteral("v5/user_profiles/save.json"),
                                {{"terminal_user_session_key", owner}, {"user_id", ""}, {"nick_name", "妈妈"},
                                 {"gender", "0"}, {"height", "160"}, {"birthday", "1965-01-02"}, {"waistline", "70"},
                                 {"hip", "90"}, {"user_profile_type", "2"}, {"category_type", "0"}, {"avatar", ""}});
    ASSERT_TRUE(envelope(saved).isSuccess());
    const qint64 memberId = data(saved).value(QStringLiteral("user")).toMap().value(QStringLiteral("id")).toLongLong();
    EXPECT_EQ(data(saved).value(QStringLiteral("user_profile")).toMap().value(QStringLiteral("nick_name")).toString(),
              QStringLiteral("妈妈"));

    const QVariantList family = data(get(QStringLiteral("v5/user_profiles.json"), {{"terminal_user_session_key", owner}}))
                                    .value(QStringLiteral("group_names")).toList().value(0).toList();
    ASSERT_EQ(family.size(), 2);  // heading and the member
    EXPECT_EQ(family.at(1).toMap().value(QStringLiteral("user_id")).toLongLong(), memberId);

    const QList<QPair<QString, QString>> becomeAccount = {
        {"login", "13800000005"}, {"password", "mum-pass"}, {"account_name", "妈妈"},
        {"second_user_id", QString::number(memberId)}, {"avatar", ""}};
    auto withKey = [&](const QString& key) {
        auto fields = becomeAccount;
        fields.append({"terminal_user_session_key", key});
        return fields;
    };
    EXPECT_EQ(post(QStringLiteral("v5/users/second_user_sign_up"), withKey(stranger)).code(), ApiReply::Forbidden);
    const ApiReply account = post(QStringLiteral("v5/users/second_user_sign_up"), withKey(owner));
    ASSERT_TRUE(envelope(account).isSuccess());
    EXPECT_EQ(userIdOf(account), memberId);
    EXPECT_EQ(userIdOf(signIn(QStringLiteral("13800000005"), QStringLiteral("mum-pass"))), memberId);

    const QList<QPair<QString, QString>> remove = {{"user_id", QString::number(memberId)}};
    EXPECT_EQ(put(QStringLiteral("v5/users/delete_second_level_users.json"),
                  remove + QList<QPair<QString, QString>>{{"terminal_user_session_key", stranger}}).code(),
              ApiReply::Forbidden);
    EXPECT_TRUE(envelope(put(QStringLiteral("v5/users/delete_second_level_users.json"),
                             remove + QList<QPair<QString, QString>>{{"terminal_user_session_key", owner}}))
                    .isSuccess());
    EXPECT_EQ(signIn(QStringLiteral("13800000005"), QStringLiteral("mum-pass")).code(), ApiReply::SignInRefused);
}

TEST_F(DevServerTest, QQIdentityUnknownThenBoundBySigningInWithBoth)
{
    signUp(QStringLiteral("13800000001"));
    const QString token = qqToken(QStringLiteral("OPENID42"));
    const ApiReply unknown = post(QStringLiteral("v5/users/sign_in.json"), {{"qq_openid", "OPENID42"}, {"qq_access_token", token}});
    ASSERT_TRUE(envelope(unknown).isSuccess());
    EXPECT_EQ(data(unknown).value(QStringLiteral("user")).toMap().value(QStringLiteral("openid_flag")).toInt(), -1);

    EXPECT_EQ(post(QStringLiteral("v5/users/sign_in.json"), {{"login", "13800000001"}, {"password", "bad"}, {"qq_openid", "OPENID42"},
                                                             {"qq_access_token", token}, {"openid_flag", "-1"}})
                  .code(),
              ApiReply::SignInRefused);
    const ApiReply bound = post(QStringLiteral("v5/users/sign_in.json"),
                                {{"login", "13800000001"}, {"password", "secret1"}, {"qq_openid", "OPENID42"},
                                 {"qq_access_token", token}, {"openid_flag", "-1"}});
    ASSERT_TRUE(envelope(bound).isSuccess());
    const ApiReply viaQQ = post(QStringLiteral("v5/users/sign_in.json"), {{"qq_openid", "OPENID42"}, {"qq_access_token", token}});
    EXPECT_EQ(userIdOf(viaQQ), userIdOf(bound));
    EXPECT_EQ(data(viaQQ).value(QStringLiteral("user")).toMap().value(QStringLiteral("openid_flag")).toInt(), 1);
}

TEST_F(DevServerTest, HeadImageOfAMultipartSignUpIsServedBack)
{
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'p');
    const QByteArray body = "--b\r\nContent-Disposition: form-data; name=\"login\"\r\n\r\n13800000003\r\n"
                            "--b\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\npw\r\n"
                            "--b\r\nContent-Disposition: form-data; name=\"avatar_have_flag\"\r\n\r\n1\r\n"
                            "--b\r\nContent-Disposition: form-data; name=\"avatar\"; filename=\"default.jpg\"\r\n"
                            "Content-Type: image/png\r\n\r\n"
                            + picture + "\r\n--b--\r\n";
    const ApiReply reply = server->answer("POST", "/api/v5/users/sign_up.json", "multipart/form-data; boundary=b", body);
    ASSERT_TRUE(envelope(reply).isSuccess()) << reply.body().toStdString();
    const QString avatar = data(reply).value(QStringLiteral("user")).toMap().value(QStringLiteral("user_profile"))
                               .toMap().value(QStringLiteral("avatar")).toString();
    ASSERT_TRUE(avatar.startsWith(QStringLiteral("http://127.0.0.1:9/files/avatars/"))) << avatar.toStdString();

    const ApiReply file = server->answer("GET", QUrl(avatar).path().toUtf8(), QByteArray(), QByteArray());
    EXPECT_EQ(file.httpStatus(), 200);
    EXPECT_EQ(file.contentType(), "image/png");
    EXPECT_EQ(file.body(), picture);
    EXPECT_EQ(server->answer("GET", "/files/../devserver.sqlite", QByteArray(), QByteArray()).httpStatus(), 404);
}

TEST_F(DevServerTest, ARemovedHeadImageStaysRemoved)
{
    const QString key = signUp(QStringLiteral("13800000003"));
    const QByteArray ownId =
        QByteArray::number(userIdOf(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", key}})));
    const QByteArray picture = QByteArray("\xff\xd8\xff", 3) + QByteArray(64, 'j');
    const auto saveProfile = [&](const QByteArray& flag, bool withPicture) {
        QByteArray body = "--b\r\nContent-Disposition: form-data; name=\"terminal_user_session_key\"\r\n\r\n" + key.toUtf8()
                          + "\r\n--b\r\nContent-Disposition: form-data; name=\"user_id\"\r\n\r\n" + ownId
                          + "\r\n--b\r\nContent-Disposition: form-data; name=\"gender\"\r\n\r\n1"
                          + "\r\n--b\r\nContent-Disposition: form-data; name=\"height\"\r\n\r\n172"
                          + "\r\n--b\r\nContent-Disposition: form-data; name=\"birthday\"\r\n\r\n1990-05-06"
                          + "\r\n--b\r\nContent-Disposition: form-data; name=\"avatar_have_flag\"\r\n\r\n" + flag;
        if (withPicture)
            body += "\r\n--b\r\nContent-Disposition: form-data; name=\"avatar\"; filename=\"default.jpg\"\r\n"
                    "Content-Type: image/jpeg\r\n\r\n" + picture;
        body += "\r\n--b--\r\n";
        const ApiReply reply = server->answer("POST", "/api/v5/user_profiles/save.json", "multipart/form-data; boundary=b", body);
        EXPECT_TRUE(envelope(reply).isSuccess()) << reply.body().toStdString();
        return data(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", key}}))
            .value(QStringLiteral("user")).toMap().value(QStringLiteral("user_profile")).toMap()
            .value(QStringLiteral("avatar")).toString();
    };
    const QString stored = saveProfile("1", true);
    ASSERT_TRUE(stored.contains(QStringLiteral("/files/avatars/"))) << stored.toStdString();
    EXPECT_EQ(saveProfile("0", false), stored) << "an untouched head image stays";
    EXPECT_EQ(saveProfile("2", false), QString());
    EXPECT_EQ(saveProfile("0", false), QString()) << "and does not come back";
}
