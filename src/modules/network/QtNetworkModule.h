#pragma once

#include "platform/foundation/HttpConnections.h"

#include <QObject>

// The network module: the app's HTTP requests on Qt Network.
class QtNetworkModule : public QObject, public HttpConnectionsMaker
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuenvarHttpConnectionsMaker_iid)
    Q_INTERFACES(HttpConnectionsMaker)
public:
    HttpConnections* createConnections(const HttpHoldUps& holdUps) override;
    void prepareProcess() override;
};
