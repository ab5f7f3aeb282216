#pragma once

#include "scale/rules/ScaleHex.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Receives what the scale sends: every notified value as one decimal text per byte.
class QuenvarPeripheralDelegate
{
public:
    virtual ~QuenvarPeripheralDelegate() = default;

    virtual int didReceiveData(const QStringList& data) = 0;
    // The notified value as it came. A delegate that reads the bytes themselves skips the texts.
    virtual int didReceiveBytes(const QByteArray& value) { return didReceiveData(ScaleHex::decimalTexts(value)); }
    virtual int didReceiveName(int name) = 0;
    virtual void didReadHardwareRevisionString(const QString&) {}
};
