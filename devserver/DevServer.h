#pragma once

#include "ApiReply.h"
#include "ApiRequest.h"
#include "DevServerContext.h"
#include "DevServerDatabase.h"
#include "DevServerLog.h"
#include "EndpointGroup.h"
#include "FileStore.h"
#include "HttpListener.h"
#include "LongReads.h"
#include "ReplyDelay.h"
#include "RouteTable.h"
#include "Sessions.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>

#include <memory>
#include <vector>

// A loopback implementation of the app's API server for development and tests: the endpoint
// groups over one SQLite file in a data folder, the cloud store's stand-in beside them, served
// on 127.0.0.1 only. Every request gets an answer: a broken one an error envelope, a handler
// that throws the server-fault envelope, one over the HTTP limits the envelope's refusal.
class DevServer : public QObject
{
    Q_OBJECT
public:
    explicit DevServer(const QString& dataFolder, QObject* parent = nullptr);
    ~DevServer() override;

    // Opens the data folder and listens on 127.0.0.1:`port` (0: a free port). The port, or 0
    // with the reason in `error`.
    quint16 start(quint16 port, QString* error, const HttpListener::Limits& limits = HttpListener::Limits());
    // Opens the data folder without listening (tests that answer requests directly).
    bool openData(const QString& publicBaseUrl, QString* error);

    // The whole road of one request, from its raw parts to the reply.
    ApiReply answer(const QByteArray& verb, const QByteArray& target, const QByteArray& contentType,
                    const QByteArray& body, const QString& client = QString());

    DevServerLog& log() { return m_log; }
    DevServerContext& context() { return m_context; }
    const RouteTable& routes() const { return m_routes; }
    // Null until start().
    const HttpListener* listener() const { return m_listener; }

    // Requests of one address whose passwords are being hashed or wait for it, at most.
    static constexpr int kPasswordWorkPerAddress = 4;

private:
    ApiReply dispatch(const ApiRequest& request);
    // The route's reply, logged unless it is read later; `path` is the one the log names.
    ApiReply route(const QByteArray& verb, const QByteArray& target, const QByteArray& contentType,
                   const QByteArray& body, const QString& client, QString* path);
    void logAnswer(const QByteArray& verb, const QString& path, int code, const QString& note);
    void logRead(const QByteArray& verb, const QString& path, const LongReads::Done& done);
    void answerOverHttp(const HttpListener::Request& request, const HttpListener::Deliver& deliver);
    // Answers once any password work is done: now, or once a long answer is read.
    void answerNow(const HttpListener::Request& request, const HttpListener::Deliver& deliver);
    // The reply as the listener sends it; `written`: its body, where it was written already.
    HttpAnswer overHttp(const HttpListener::Request& request, const ApiReply& reply, const QByteArray* written = nullptr);
    static HttpAnswer refusalOverHttp(int status);
    // Whether the request checks a password from a phone holding the login's device token.
    bool holdsItsDeviceToken(const ApiRequest& request);

    DevServerDatabase m_database;
    Sessions m_sessions;
    FileStore m_files;
    DevServerLog m_log;
    SignInThrottle m_throttle;
    LongReads m_longReads;
    DevServerContext m_context;
    RouteTable m_routes;
    std::vector<std::unique_ptr<EndpointGroup>> m_groups;
    HttpListener* m_listener = nullptr;
    ReplyDelay m_replyDelay;
    QHash<QString, int> m_passwordWorkByAddress;
    // Password hashing, off the thread that answers; last, so that it is done before the rest goes.
    QThreadPool m_passwordThreads;
};
