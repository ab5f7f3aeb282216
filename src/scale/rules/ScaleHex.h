#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text forms bytes take between the scale link and the GATT wrapper: commands as two
// hexadecimal digits per byte, replies as one decimal text per byte.
class ScaleHex
{
public:
    // Pairs of digits to bytes, read leniently: "0"-"9" count from '0', any other character from
    // 'a' - 10. A trailing odd digit is ignored.
    static QByteArray bytesFromText(const QString& text);
    // At most the three lowest hexadecimal digits, at least two.
    static QString toHex(qint64 value, bool upperCase);
    // Two hexadecimal digits; 0 when they are not.
    static int valueOfPair(const QString& text);
    // Two lower-case digits per byte.
    static QString textFromBytes(const QByteArray& bytes);
    // A reply byte as its decimal text ("0" to "255"), shared rather than printed each time.
    static QString decimalText(quint8 byte);
    static QStringList decimalTexts(const QByteArray& bytes);
};
