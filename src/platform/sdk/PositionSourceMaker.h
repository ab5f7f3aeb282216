#pragma once

#include <QObject>
#include <QtPlugin>

class PositionSource;

// Makes the system's position source. It lives in the positioning module, loaded when a location
// manager first needs the system's source, so Qt Positioning stays out of start-up.
class PositionSourceMaker
{
public:
    virtual ~PositionSourceMaker() = default;
    // Null when the system has no source.
    virtual PositionSource* createDefaultSource(QObject* parent) = 0;
};

#define QuenvarPositionSourceMaker_iid "org.quenvar.PositionSourceMaker/1"
Q_DECLARE_INTERFACE(PositionSourceMaker, QuenvarPositionSourceMaker_iid)
