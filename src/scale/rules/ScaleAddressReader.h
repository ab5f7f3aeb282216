#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Works out a scale's address ("C8:FD:19:A1:B2:C3", upper case) from what it advertises. Each
// model carries it differently: in the advertised local name, or in the manufacturer data.
class ScaleAddressReader
{
public:
    // Empty when the advertisement carries no usable address: the report is then ignored.
    static QString address(const QString& peripheralName, const std::optional<QString>& localName,
                           const std::optional<QByteArray>& manufacturerData);

private:
    // Company id, a text, six address bytes (lowest first), then `tailLength` status bytes.
    static QString addressAfterText(const QByteArray& data, int tailLength, bool textMustBePrefix);
};
