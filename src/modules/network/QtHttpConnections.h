#pragma once

#include "platform/foundation/HttpConnections.h"

#include <memory>

class QNetworkAccessManager;

// The app's requests on a Qt Network access manager.
class QtHttpConnections : public HttpConnections
{
public:
    QtHttpConnections();
    ~QtHttpConnections() override;

    HttpReply* send(const HttpRequest& request, QObject* owner) override;
    void setDiskCache(const QString& directory, qint64 maximumBytes) override;
    void setTransferTimeout(int milliseconds) override;
    void endConnections() override;

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
