// Passwords are hashed and checked off the thread that answers every client, and it changes
// nothing a client sees: each password road over HTTP gives the answer it always gave, with no
// derivation on the answering thread, and a connection's requests are answered in the order sent.
#include "ApiReply.h"
#include "Credentials.h"
#include "DevServer.h"

#include "platform/sdk/QQAccessToken.h"
#include "DevServerDatabase.h"
#include "PasswordWork.h"
#include "RawHttpClient.h"

#include "platform/sdk/QQAccessToken.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class PasswordHashingTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        server = std::make_unique<DevServer>(folder.path());
        server->log().setSink([](const QString&) {});
        QString error;
        port = server->start(0, &error);
        ASSERT_NE(port, 0) << error.toStdString();
        server->context().qqKey = QByteArray(32, 'q');
        side = std::make_unique<DevServerDatabase>(folder.path());
        ASSERT_TRUE(side->open(&error)) << error.toStdString();
    }

    static QByteArray request(const QByteArray& verb, const QByteArray& path,
                              const QList<QPair<QString, QString>>& fields)
    {
        QByteArray body;
        for (const auto& [name, value] : fields)
            body += (body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        if (verb == "GET")
            return "GET /api/" + path + '?' + body + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        return verb + " /api/" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
               + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }

    // Sends `bytes` on one connection and waits for `count` answers; their envelopes.
    std::vector<QJsonObject> exchange(const QByteArray& bytes, int count = 1)
    {
        RawHttpClient client(port);
        client.send(bytes);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            client.receive();
            return client.answers().size() >= count || client.closed();
        }, 20000));
        std::vector<QJsonObject> envelopes;
        for (const auto& answer : client.answers())
            envelopes.push_back(QJsonDocument::fromJson(answer.second).object());
        return envelopes;
    }

    // QQ's token for an open id, as the app sends it beside the id.
    QPair<QString, QString> qqProof(const QString& openId) const
    {
        return {QStringLiteral("qq_access_token"),
                QQAccessToken::make(server->context().qqKey, openId, QDateTime::currentDateTimeUtc().addDays(1))};
    }

    static int codeOf(const QJsonObject& envelope)
    {
        return envelope.value("status").toObject().value("code").toInt();
    }
    static QString keyOf(const QJsonObject& envelope)
    {
        return envelope.value("data").toObject().value("user").toObject().value("terminal_user_session_key").toString();
    }

    QTemporaryDir folder;
    std::unique_ptr<DevServer> server;
    std::unique_ptr<DevServerDatabase> side;
    quint16 port = 0;
};

TEST_F(PasswordHashingTest, EveryPasswordRoadAnswersAsBeforeWithoutDerivingOnTheAnsweringThread)
{
    QString key;
    const auto withKey = [&key](QList<QPair<QString, QString>> fields) {
        fields.append({QStringLiteral("terminal_user_session_key"), key});
        return fields;
    };
    const auto sentCode = [this](const QString& login) {
        return side->row(QStringLiteral("SELECT code FROM sms_codes WHERE login = ?"), {login}).value("code").toString();
    };
    struct Step
    {
        const char* name;
        std::function<QByteArray()> request;
        int code;
        bool keepsKey;  // the answer's session key is used from here on
    };
    const std::vector<Step> road = {
        {"sign-up", [&] { return request("POST", "v5/users/sign_up.json", {{"login", "13800000001"}, {"password", "first-pass"}}); },
         20000, true},
        {"sign-in", [&] { return request("POST", "v5/users/sign_in.json", {{"login", "13800000001"}, {"password", "first-pass"}}); },
         20000, true},
        {"sign-in with a wrong password",
         [&] { return request("POST", "v5/users/sign_in.json", {{"login", "13800000001"}, {"password", "wrong-pass"}}); }, 50000,
         false},
        {"a change with a wrong old password",
         [&] {
             return request("PUT", "v5/users/update_password.json",
                            withKey({{"old_password", "wrong-pass"}, {"password", "second-pass"}}));
         },
         40301, false},
        {"a change of password",
         [&] {
             return request("PUT", "v5/users/update_password.json",
                            withKey({{"old_password", "first-pass"}, {"password", "second-pass"}}));
         },
         20000, false},
        {"the old password no longer signs in",
         [&] { return request("POST", "v5/users/sign_in.json", {{"login", "13800000001"}, {"password", "first-pass"}}); }, 50000,
         false},
        {"the new one does",
         [&] { return request("POST", "v5/users/sign_in.json", {{"login", "13800000001"}, {"password", "second-pass"}}); }, 20000,
         true},
        {"a family member's own account",
         [&] {
             return request("POST", "v5/users/second_user_sign_up.json",
                            withKey({{"login", "13800000002"}, {"password", "member-pass"}, {"account_name", "小红"}}));
         },
         20000, false},
        {"the member signs in",
         [&] { return request("POST", "v5/users/sign_in.json", {{"login", "13800000002"}, {"password", "member-pass"}}); }, 20000,
         false},
        {"a QQ sign-up without a phone",
         [&] { return request("POST", "v5/users/sign_up_for_qq.json", {{"qq_openid", "OPENID0"}, qqProof("OPENID0")}); }, 20000, true},
        {"a phone bound with a password",
         [&] {
             return request("POST", "v5/users/bind_phone.json",
                            withKey({{"login", "13800000003"}, {"password", "bound-pass"}, {"qq_openid", "OPENID0"}}));
         },
         20000, false},
        {"the bound phone signs in",
         [&] { return request("POST", "v5/users/sign_in.json", {{"login", "13800000003"}, {"password", "bound-pass"}}); }, 20000,
         false},
        {"a reset code is texted",
         [&] { return request("GET", "v5/users/identifying_code.json", {{"login", "13800000003"}, {"send_type", "0"}}); }, 20000,
         false},
        {"a reset",
         [&] {
             return request("PUT", "v5/users/reset_password.json",
                            {{"login", "13800000003"}, {"password", "reset-pass"}, {"code", sentCode("13800000003")}});
         },
         20000, false},
        {"the reset password signs in",
         [&] { return request("POST", "v5/users/sign_in.json", {{"login", "13800000003"}, {"password", "reset-pass"}}); }, 20000,
         false},
        {"a QQ sign-up with a password",
         [&] {
             return request("POST", "v5/users/sign_up_for_qq.json",
                            {{"qq_openid", "OPENID1"}, qqProof("OPENID1"), {"login", "13800000004"}, {"password", "qq-pass"}});
         },
         20000, false},
        {"the QQ account signs in with its password",
         [&] { return request("POST", "v5/users/sign_in.json", {{"login", "13800000004"}, {"password", "qq-pass"}}); }, 20000,
         false},
    };
    for (const Step& step : road) {
        SCOPED_TRACE(step.name);
        const qint64 derivedBefore = Credentials::derivationsOnThisThread();
        const std::vector<QJsonObject> answers = exchange(step.request());
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(codeOf(answers.front()), step.code) << QJsonDocument(answers.front()).toJson().toStdString();
        EXPECT_EQ(Credentials::derivationsOnThisThread(), derivedBefore);
        if (step.keepsKey)
            key = keyOf(answers.front());
    }
    // What was stored is a salted hash as ever: the family member's password checks in place too.
    EXPECT_TRUE(Credentials::verifyPassword(
        QStringLiteral("member-pass"),
        side->row(QStringLiteral("SELECT password_hash FROM users WHERE login = '13800000002'")).value("password_hash").toString()));
}

TEST_F(PasswordHashingTest, AConnectionsRequestsAreAnsweredInTheOrderSent)
{
    const std::vector<QJsonObject> signedUp =
        exchange(request("POST", "v5/users/sign_up.json", {{"login", "13800000001"}, {"password", "first-pass"}}));
    ASSERT_EQ(signedUp.size(), 1u);
    const QString key = keyOf(signedUp.front());
    // Each depends on the one before: sent at once, they must still be read and answered in turn.
    const std::vector<QJsonObject> answers = exchange(
        request("PUT", "v5/users/update_password.json",
                {{"terminal_user_session_key", key}, {"old_password", "first-pass"}, {"password", "second-pass"}})
            + request("POST", "v5/users/sign_in.json", {{"login", "13800000001"}, {"password", "second-pass"}})
            + request("POST", "v5/users/sign_in.json", {{"login", "13800000001"}, {"password", "first-pass"}})
            + request("POST", "v5/users/session_sign_in.json", {{"terminal_user_session_key", key}}),
        4);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(codeOf(answers[0]), 20000);
    EXPECT_EQ(codeOf(answers[1]), 20000);
    EXPECT_EQ(codeOf(answers[2]), 50000);
    // The sign-in before replaced the first key.
    EXPECT_EQ(codeOf(answers[3]), 40101);
}

TEST_F(PasswordHashingTest, ARequestRefusedBeforeItStoresAPasswordCostsNoHash)
{
    const QString owner = QStringLiteral("13800000001");
    const ApiReply signedUp = server->answer("POST", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded",
                                             "login=13800000001&password=first-pass");
    ASSERT_EQ(signedUp.code(), 20000);
    const QString key = signedUp.data().toObject().value("user").toObject().value("terminal_user_session_key").toString();
    ASSERT_EQ(server->answer("GET", "/api/v5/users/identifying_code.json?login=13800000001&send_type=0", {}, {}).code(), 20000);
    const QString code = side->row(QStringLiteral("SELECT code FROM sms_codes WHERE login = ?"), {owner}).value("code").toString();
    const QString wrongCode = code == QLatin1String("0000") ? QStringLiteral("0001") : QStringLiteral("0000");
    const auto workFor = [&](const QByteArray& path, const QList<QPair<QString, QString>>& fields) {
        QByteArray body;
        for (const auto& [name, value] : fields)
            body += (body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        ApiRequest request = *ApiRequest::parse("POST", "/api/v5/users/" + path, "application/x-www-form-urlencoded", body).request;
        request.client = QStringLiteral("127.0.0.1");
        return PasswordWork::forRequest(request, server->context());
    };
    const struct {
        const char* name;
        QByteArray path;
        QList<QPair<QString, QString>> fields;
        bool hashes;
    } cases[] = {
        {"a sign-up with a taken login", "sign_up.json", {{"login", owner}, {"password", "p"}}, false},
        {"a sign-up", "sign_up.json", {{"login", "13800000002"}, {"password", "p"}}, true},
        {"a QQ sign-up with a taken login", "sign_up_for_qq.json",
         {{"qq_openid", "Q1"}, qqProof("Q1"), {"login", owner}, {"password", "p"}}, false},
        {"a QQ sign-up without QQ's token", "sign_up_for_qq.json",
         {{"qq_openid", "Q2"}, {"login", "13800000005"}, {"password", "p"}}, false},
        {"a QQ sign-up with QQ's token for another identity", "sign_up_for_qq.json",
         {{"qq_openid", "Q2"}, qqProof("Q1"), {"login", "13800000005"}, {"password", "p"}}, false},
        {"a QQ sign-up", "sign_up_for_qq.json", {{"qq_openid", "Q2"}, qqProof("Q2"), {"login", "13800000005"}, {"password", "p"}},
         true},
        {"a reset with a wrong code", "reset_password.json", {{"login", owner}, {"password", "p"}, {"code", wrongCode}}, false},
        {"a reset of a login nobody holds", "reset_password.json", {{"login", "13800000009"}, {"password", "p"}, {"code", code}},
         false},
        {"a reset with the texted code", "reset_password.json", {{"login", owner}, {"password", "p"}, {"code", code}}, true},
        {"a family member without a live session", "second_user_sign_up.json",
         {{"login", "13800000003"}, {"password", "p"}, {"terminal_user_session_key", "not-a-key"}}, false},
        {"a family member with a taken login", "second_user_sign_up.json",
         {{"login", owner}, {"password", "p"}, {"terminal_user_session_key", key}}, false},
        {"a family member", "second_user_sign_up.json",
         {{"login", "13800000003"}, {"password", "p"}, {"terminal_user_session_key", key}}, true},
        {"a phone bound to an account that has a password", "bind_phone.json",
         {{"login", "13800000004"}, {"password", "p"}, {"qq_openid", "Q1"}, {"terminal_user_session_key", key}}, false},
        {"a change without a live session", "update_password.json",
         {{"old_password", "first-pass"}, {"password", "p"}, {"terminal_user_session_key", "not-a-key"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(workFor(c.path, c.fields).hashesNewPassword(), c.hashes);
    }
    // A change hashes its new password once the old one proved right, never before.
    for (const auto& [old, hashed] : {std::pair{"wrong-pass", false}, std::pair{"first-pass", true}}) {
        SCOPED_TRACE(old);
        PreparedPasswords prepared =
            workFor("update_password.json", {{"old_password", old}, {"password", "second-pass"}, {"terminal_user_session_key", key}})
                .run();
        EXPECT_EQ(prepared.takeHash(QStringLiteral("second-pass")).has_value(), hashed);
    }
}

TEST_F(PasswordHashingTest, OneAddressWaitsForAFewPasswordChecksAtMostAndAnotherStillGetsInLine)
{
    ASSERT_EQ(server->answer("POST", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded",
                             "login=13800000001&password=first-pass")
                  .code(),
              20000);
    // A stored password that takes long to check, so the checks queue up.
    ASSERT_TRUE(side->execute(QStringLiteral("UPDATE users SET password_hash = ? WHERE login = '13800000001'"),
                              {QStringLiteral("pbkdf2-sha256$400000$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNoaGFzaA==")}));
    const QByteArray signIn = request("POST", "v5/users/sign_in.json", {{"login", "13800000001"}, {"password", "guess"}});
    std::vector<std::unique_ptr<RawHttpClient>> crowd;
    for (int i = 0; i < DevServer::kPasswordWorkPerAddress + 3; ++i) {
        crowd.push_back(std::make_unique<RawHttpClient>(port, 0x7f000002));
        crowd.back()->send(signIn);
    }
    RawHttpClient other(port);
    other.send(signIn);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        bool all = other.receive() || other.answered();
        for (const auto& client : crowd)
            all = (client->receive() || client->answered()) && all;
        return all && other.answered();
    }, 60000));
    int busy = 0;
    int checked = 0;
    for (const auto& client : crowd) {
        ASSERT_TRUE(client->answered());
        const int code = codeOf(QJsonDocument::fromJson(client->answers().first().second).object());
        busy += code == 42900;
        checked += code == 50000;
    }
    EXPECT_EQ(checked, DevServer::kPasswordWorkPerAddress);
    EXPECT_EQ(busy, 3);
    EXPECT_EQ(codeOf(QJsonDocument::fromJson(other.answers().first().second).object()), 50000) << "another address";
}

// Password checks in numbers wait in line for the hashing threads; a phone signing in with the
// device token its account gave it goes ahead of them, and the same sign-in without the token
// waits its turn behind every check already in line.
TEST_F(PasswordHashingTest, APhoneWithItsDeviceTokenIsCheckedAheadOfTheLine)
{
    ASSERT_EQ(server->answer("POST", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded",
                             "login=13900000001&password=phone-pass")
                  .code(),
              20000);
    const ApiReply signedIn = server->answer("POST", "/api/v5/users/sign_in.json", "application/x-www-form-urlencoded",
                                             "login=13900000001&password=phone-pass");
    const QString token = QJsonDocument::fromJson(signedIn.body())
                              .object().value("data").toObject().value("user").toObject()
                              .value("device_token").toString();
    ASSERT_FALSE(token.isEmpty());

    const struct {
        const char* name;
        bool withToken;
        quint32 network;  // the crowd's and the phone's addresses: 127.<network>.0.x
    } cases[] = {
        {"with its token", true, 1},
        {"without it", false, 2},
    };
    constexpr int kAddresses = 3;
    constexpr int kCrowd = kAddresses * DevServer::kPasswordWorkPerAddress;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A crowd of checks of stored passwords that take long to check, each on a login of its
        // own, so that no login's wrong guesses hold the next check back.
        std::vector<std::unique_ptr<RawHttpClient>> crowd;
        for (int i = 0; i < kCrowd; ++i) {
            const QString login = QStringLiteral("1380%1%2").arg(c.network).arg(i, 6, 10, QLatin1Char('0'));
            ASSERT_EQ(server->answer("POST", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded",
                                     "login=" + login.toLatin1() + "&password=first-pass")
                          .code(),
                      20000);
            ASSERT_TRUE(side->execute(QStringLiteral("UPDATE users SET password_hash = ? WHERE login = ?"),
                                      {QStringLiteral("pbkdf2-sha256$200000$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNoaGFzaA=="), login}));
            const quint32 address = (127u << 24) | (c.network << 16) | quint32(2 + i % kAddresses);
            crowd.push_back(std::make_unique<RawHttpClient>(port, address));
            crowd.back()->send(request("POST", "v5/users/sign_in.json", {{"login", login}, {"password", "guess"}}));
        }
        auto crowdAnswered = [&] {
            int answered = 0;
            for (const auto& client : crowd) {
                client->receive();
                answered += client->answered();
            }
            return answered;
        };
        // The first check of the crowd done: every other is in line by now.
        ASSERT_TRUE(QTest::qWaitFor([&] { return crowdAnswered() > 0; }, 60000));

        QList<QPair<QString, QString>> fields{{"login", "13900000001"}, {"password", "phone-pass"}};
        if (c.withToken)
            fields.append({"device_token", token});
        RawHttpClient phone(port, (127u << 24) | (c.network << 16) | 9u);
        phone.send(request("POST", "v5/users/sign_in.json", fields));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            phone.receive();
            return phone.answered();
        }, 60000));
        const int crowdBefore = crowdAnswered();
        EXPECT_EQ(codeOf(QJsonDocument::fromJson(phone.answers().first().second).object()), 20000);
        // Behind the line, the phone's quick check starts once the last of the crowd's has, and
        // may end before it on the other thread.
        if (c.withToken)
            EXPECT_LE(crowdBefore, kCrowd / 2) << "checks of the crowd answered before the phone";
        else
            EXPECT_GE(crowdBefore, kCrowd - 1) << "checks of the crowd answered before the phone";
        ASSERT_TRUE(QTest::qWaitFor([&] { return crowdAnswered() == kCrowd; }, 60000));
    }
}

} // namespace
