#pragma once

#include "platform/sdk/PositionSourceMaker.h"

#include <QObject>

// The positioning module: the system's position source on Qt Positioning.
class QtPositioningModule : public QObject, public PositionSourceMaker
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuenvarPositionSourceMaker_iid)
    Q_INTERFACES(PositionSourceMaker)
public:
    PositionSource* createDefaultSource(QObject* parent) override;
};
