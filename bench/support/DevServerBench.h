#pragma once

// The dev server in a benchmark: on a thread of its own, as it runs beside the app under test,
// and a plain keep-alive HTTP client of it.
#include "ResidentMemory.h"

#include "DevServer.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <functional>
#include <memory>

// Runs `work` on the server thread and waits for it.
inline void onThread(QObject* context, const std::function<void()>& work)
{
    QMetaObject::invokeMethod(context, work, Qt::BlockingQueuedConnection);
}

// A server on a thread of its own, as the dev server runs beside the app under test.
struct ServerThread
{
    ServerThread()
    {
        thread.start();
        context.moveToThread(&thread);
    }
    ~ServerThread()
    {
        QThread* home = QThread::currentThread();
        onThread(&context, [this, home] {
            server.reset();
            context.moveToThread(home);
        });
        thread.quit();
        thread.wait();
    }
    QThread thread;
    QObject context;
    std::unique_ptr<QObject> server;
    quint16 port = 0;
};

// One keep-alive HTTP/1.1 connection with blocking reads, from `from` (a loopback address other
// than 127.0.0.1 stands for a phone of its own) or wherever the system chooses.
class Client
{
public:
    explicit Client(quint16 port, const QHostAddress& from = {}) : m_port(port), m_from(from) {}

    // The reply body; empty when the exchange failed. A connection the server closed is opened
    // again once.
    QByteArray request(const QByteArray& verb, const QByteArray& target, const QByteArray& contentType,
                       const QByteArray& body)
    {
        QByteArray reply = exchange(verb, target, contentType, body);
        if (reply.isEmpty()) {
            m_socket.abort();
            reply = exchange(verb, target, contentType, body);
        }
        return reply;
    }

private:
    QByteArray exchange(const QByteArray& verb, const QByteArray& target, const QByteArray& contentType,
                        const QByteArray& body)
    {
        if (m_socket.state() != QAbstractSocket::ConnectedState) {
            if (!m_from.isNull() && !m_socket.bind(m_from))
                return {};
            m_socket.connectToHost(QStringLiteral("127.0.0.1"), m_port);
            if (!m_socket.waitForConnected(5000))
                return {};
        }
        QByteArray head = verb + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n";
        if (!contentType.isEmpty())
            head += "Content-Type: " + contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
        m_socket.write(head + body);
        QByteArray received;
        qsizetype headerEnd = -1;
        qsizetype length = -1;
        while (true) {
            if (headerEnd < 0 && (headerEnd = received.indexOf("\r\n\r\n")) >= 0) {
                const QByteArray headers = received.left(headerEnd).toLower();
                const qsizetype at = headers.indexOf("content-length:");
                length = at < 0 ? 0 : headers.mid(at + 15, headers.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
            }
            if (headerEnd >= 0 && received.size() >= headerEnd + 4 + length) {
                if (received.left(headerEnd).toLower().contains("connection: close"))
                    m_socket.abort();
                return received.mid(headerEnd + 4, length);
            }
            if (!m_socket.waitForReadyRead(5000))
                return {};
            received += m_socket.readAll();
        }
    }

    quint16 m_port;
    QHostAddress m_from;
    QTcpSocket m_socket;
};

// Whether an answer is the server's success envelope.
inline bool succeeded(const QByteArray& reply)
{
    return reply.contains("\"code\":20000");
}

// Whether a measurement upload's answer is a success that stored every row: a row the server
// did not store comes back with "data_id" 0.
inline bool uploadStored(const QByteArray& reply)
{
    return succeeded(reply) && reply.contains("\"data_id\":") && !reply.contains("\"data_id\":0");
}

inline QByteArray form(const QList<QPair<QByteArray, QByteArray>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields)
        body += (body.isEmpty() ? "" : "&") + name + '=' + QUrl::toPercentEncoding(QString::fromUtf8(value));
    return body;
}

inline QJsonObject measurementEntry(qint64 userId, qint64 serial)
{
    return QJsonObject{{"id", "1"}, {"user_id", QString::number(userId)}, {"weight", "62.5"}, {"bodyfat", "21.3"},
                            {"subfat", "18.2"}, {"visfat", "6"}, {"bmr", "140"}, {"bodyage", "30"}, {"muscle", "45.1"},
                            {"bone", "28"}, {"bmi", "21.6"}, {"water", "55.0"}, {"score", "88"},
                            {"local_updated_at", "2024-02-10 08:00:00"}, {"resistance", "480"},
                            {"uuid", QStringLiteral("BENCHMARK%1").arg(serial)}, {"new_revision", "iphone"}};
}

// An upload of `count` rows, pretty-printed as the phone sends it.
inline QByteArray measurementJson(qint64 userId, qint64 serial, int count = 1)
{
    QJsonArray entries;
    for (int i = 0; i < count; ++i)
        entries.append(measurementEntry(userId, serial * 100000 + i));
    return QJsonDocument(QJsonObject{{"measurements", entries}}).toJson(QJsonDocument::Indented);
}

// A signed-up account: its session key and user id.
struct BenchAccount
{
    QByteArray sessionKey;
    qint64 userId = 0;
};

inline BenchAccount signUpAccount(Client& client, const QByteArray& login)
{
    const QByteArray reply = client.request("POST", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded",
                                            form({{"login", login}, {"password", "bench-pass"},
                                                  {"account_name", "bench"}, {"height", "170"}}));
    const QJsonObject user = QJsonDocument::fromJson(reply).object().value("data").toObject().value("user").toObject();
    return {user.value("terminal_user_session_key").toString().toUtf8(), qint64(user.value("id").toDouble())};
}

struct DevServerRun
{
    DevServerRun()
    {
        onThread(&server.context, [this] {
            auto* dev = new DevServer(folder.path());
            dev->log().setSink([](const QString&) {});
            server.port = dev->start(0, nullptr);
            server.server.reset(dev);
        });
    }
    // Signs up once; the session key and user id.
    void signUp(Client& client)
    {
        const BenchAccount account = signUpAccount(client, "13800000000");
        sessionKey = account.sessionKey;
        userId = account.userId;
    }

    QTemporaryDir folder;
    ServerThread server;
    QByteArray sessionKey;
    qint64 userId = 0;
};

