// Passwords are hashed and checked off the thread that answers every client, and it changes
// nothing a client sees: each password road over HTTP gives the answer it always gave, with no
// derivation on the answering thread, and a connection's requests are answered in the order sent.
#include "Credentials.h"
#include "DevServer.h"
#include "DevServerDatabase.h"
#include "RawHttpClient.h"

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
         [&] { return request("POST", "v5/users/sign_up_for_qq.json", {{"qq_openid", "OPENID0"}}); }, 20000, true},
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
                            {{"qq_openid", "OPENID1"}, {"login", "13800000004"}, {"password", "qq-pass"}});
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

} // namespace
