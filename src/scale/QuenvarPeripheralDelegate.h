#pragma once

#include <QString>
#include <QStringList>

// Receives what the scale sends: every notified value as one decimal text per byte.
class QuenvarPeripheralDelegate
{
public:
    virtual ~QuenvarPeripheralDelegate() = default;

    virtual int didReceiveData(const QStringList& data) = 0;
    virtual int didReceiveName(int name) = 0;
    virtual void didReadHardwareRevisionString(const QString&) {}
};
