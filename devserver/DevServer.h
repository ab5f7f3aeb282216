#pragma once

#include "ApiReply.h"
#include "ApiRequest.h"
#include "DevServerContext.h"
#include "DevServerDatabase.h"
#include "DevServerLog.h"
#include "EndpointGroup.h"
#include "FileStore.h"
#include "RouteTable.h"
#include "Sessions.h"

#include <QAbstractHttpServer>

#include <memory>
#include <vector>

// A loopback implementation of the app's API server for development and tests: the endpoint
// groups over one SQLite file in a data folder, the cloud store's stand-in beside them, served
// on 127.0.0.1 only. Every request gets an answer: a broken one an error envelope, a handler
// that throws the server-fault envelope.
class DevServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit DevServer(const QString& dataFolder, QObject* parent = nullptr);
    ~DevServer() override;

    // Opens the data folder and listens on 127.0.0.1:`port` (0: a free port). The port, or 0
    // with the reason in `error`.
    quint16 start(quint16 port, QString* error);
    // Opens the data folder without listening (tests that answer requests directly).
    bool openData(const QString& publicBaseUrl, QString* error);

    // The whole road of one request, from its raw parts to the reply.
    ApiReply answer(const QByteArray& verb, const QByteArray& target, const QByteArray& contentType,
                    const QByteArray& body);

    DevServerLog& log() { return m_log; }
    const RouteTable& routes() const { return m_routes; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    ApiReply dispatch(const ApiRequest& request);

    DevServerDatabase m_database;
    Sessions m_sessions;
    FileStore m_files;
    DevServerLog m_log;
    DevServerContext m_context;
    RouteTable m_routes;
    std::vector<std::unique_ptr<EndpointGroup>> m_groups;
};
