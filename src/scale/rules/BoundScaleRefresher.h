#pragma once

#include "scale/rules/ScaleLinkServices.h"

#include <QObject>
#include <QVariantMap>

// Sends a marked bound entry to the server, one request at a time, and stores the server's
// record in its place.
class BoundScaleRefresher : public QObject
{
    Q_OBJECT
public:
    BoundScaleRefresher(const ScaleLinkServices& services, QObject* parent = nullptr);

    // The entry as the list holds it, its "scale_type" already the seen model's.
    void refresh(const QVariantMap& entry, int index);
    // 1 while a request is outstanding.
    int requestFromServerCount() const { return m_requestFromServerCount; }

private:
    void store(const QString& requestedMac, const QVariantMap& record);

    ScaleLinkServices m_services;
    int m_requestFromServerCount = 0;
};
