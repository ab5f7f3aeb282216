#pragma once

#include "DevServer.h"

#include "api/ReplyEnvelope.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NullMarker.h"
#include "platform/sdk/QQAccessToken.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

// A signed-up account: its login, session key and server id.
struct DevServerMember
{
    QString login;
    QString key;
    qint64 id = 0;
};

// A dev server on a fresh data folder, answering requests directly (no socket), and the
// envelope as the app's own reader sees it.
class DevServerTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        openServer();
    }

    void openServer()
    {
        server = std::make_unique<DevServer>(folder.path());
        server->log().setSink([this](const QString& line) { logLines << line; });
        QString error;
        ASSERT_TRUE(server->openData(QStringLiteral("http://127.0.0.1:9/"), &error)) << error.toStdString();
        server->context().qqKey = qqKey();
    }

    // QQ's key in these tests, and the token QQ grants for an open id with it, good for a day.
    static QByteArray qqKey() { return QByteArray(32, 'q'); }
    static QString qqToken(const QString& openId)
    {
        return QQAccessToken::make(qqKey(), openId, QDateTime::currentDateTimeUtc().addDays(1));
    }

    // Drops the server and opens the same folder again, as a restarted process would.
    void restartServer()
    {
        server.reset();
        openServer();
    }

    static QByteArray form(const QList<QPair<QString, QString>>& fields)
    {
        QByteArray body;
        for (const auto& [name, value] : fields) {
            if (!body.isEmpty())
                body += '&';
            body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        }
        return body;
    }

    ApiReply post(const QString& path, const QList<QPair<QString, QString>>& fields, const QByteArray& verb = "POST")
    {
        return server->answer(verb, "/api/" + path.toUtf8(), "application/x-www-form-urlencoded", form(fields));
    }
    ApiReply put(const QString& path, const QList<QPair<QString, QString>>& fields) { return post(path, fields, "PUT"); }
    ApiReply get(const QString& path, const QList<QPair<QString, QString>>& fields)
    {
        return server->answer("GET", "/api/" + path.toUtf8() + '?' + form(fields), QByteArray(), QByteArray());
    }

    // The reply read back the way the app reads it.
    static QVariantMap json(const ApiReply& reply) { return Json::parse(reply.body()).toMap(); }
    static ReplyEnvelope envelope(const ApiReply& reply) { return ReplyEnvelope(Json::parse(reply.body())); }
    static QVariantMap data(const ApiReply& reply) { return json(reply).value(QStringLiteral("data")).toMap(); }

    // Signs up a new account; its session key.
    QString signUp(const QString& login, const QString& password = QStringLiteral("secret1"))
    {
        const ApiReply reply = post(QStringLiteral("v5/users/sign_up.json"),
                                    {{"login", login}, {"password", password}, {"account_name", QStringLiteral("小明")},
                                     {"gender", "1"}, {"height", "172"}, {"birthday", "1990-05-06"},
                                     {"waistline", "80"}, {"hip", "90"}, {"avatar_have_flag", "0"}});
        EXPECT_EQ(reply.code(), ApiReply::Success) << reply.body().toStdString();
        return sessionKeyOf(reply);
    }
    static QString sessionKeyOf(const ApiReply& reply)
    {
        return data(reply).value(QStringLiteral("user")).toMap().value(QStringLiteral("terminal_user_session_key")).toString();
    }
    static qint64 userIdOf(const ApiReply& reply)
    {
        return data(reply).value(QStringLiteral("user")).toMap().value(QStringLiteral("id")).toLongLong();
    }
    DevServerMember member(const QString& login)
    {
        DevServerMember made{login, signUp(login), 0};
        made.id = userIdOf(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", made.key}}));
        return made;
    }
    ApiReply signIn(const QString& login, const QString& password)
    {
        return post(QStringLiteral("v5/users/sign_in.json"), {{"login", login}, {"password", password}});
    }

    // A picture the member uploads to the cloud store's stand-in, as the app does before it
    // posts; its key.
    QString storedPicture(const DevServerMember& who)
    {
        const QString token = data(get(QStringLiteral("v5/files/uptoken.json"), {{"terminal_user_session_key", who.key}}))
                                  .value(QStringLiteral("uptoken"))
                                  .toString();
        const QByteArray body = "--q\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\n" + token.toUtf8()
                                + "\r\n--q\r\nContent-Disposition: form-data; name=\"file\"; filename=\"file\"\r\n"
                                  "Content-Type: image/jpeg\r\n\r\nJPEGDATA\r\n--q--\r\n";
        const ApiReply stored = server->answer("POST", "/upload", "multipart/form-data; boundary=q", body);
        return Json::parse(stored.body()).toMap().value(QStringLiteral("key")).toString();
    }
    // Whether the stored picture is served, and whether its file is still in the data folder.
    bool isServed(const QString& key)
    {
        return server->answer("GET", "/files/" + key.toUtf8(), QByteArray(), QByteArray()).httpStatus() == 200;
    }
    bool isKept(const QString& key) const { return QFile::exists(folder.filePath(QStringLiteral("files/") + key)); }

    // Every table's rows as text, but the sign-in bookkeeping (keys, failures, codes): what a
    // request changed shows as a difference.
    QString storedData()
    {
        QString text;
        DevServerDatabase& database = server->context().database;
        for (const QVariantMap& table : database.rows(
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT IN "
                                "('sessions', 'sign_in_failures', 'sms_codes', 'sms_sends', 'sms_wrong_tries') ORDER BY name"))) {
            const QString name = table.value(QStringLiteral("name")).toString();
            text += QStringLiteral("[%1]\n").arg(name);
            for (const QVariantMap& row : database.rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(name))) {
                for (auto it = row.cbegin(); it != row.cend(); ++it)
                    text += it.key() + QLatin1Char('=') + it.value().toString() + QLatin1Char(';');
                text += QLatin1Char('\n');
            }
        }
        return text;
    }

    QTemporaryDir folder;
    std::unique_ptr<DevServer> server;
    QStringList logLines;
};
