#include "scale/rules/ScaleAddressReader.h"

#include "scale/rules/CommonHelpScale.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString kPrefix = QStringLiteral("Quenvar");

bool isOneOf(const QString& name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == QLatin1String(n); });
}

} // namespace

QString ScaleAddressReader::addressAfterText(const QByteArray& data, int tailLength, bool textMustBePrefix)
{
    const qsizetype addressStart = data.size() - tailLength - 6;
    if (addressStart < 2)
        return QString();  // too short to hold the six address bytes
    if (textMustBePrefix && !data.mid(2, addressStart - 2).startsWith(kPrefix.toLatin1()))
        return QString();
    QByteArray address = data.mid(addressStart, 6);
    std::reverse(address.begin(), address.end());
    return QString::fromLatin1(address.toHex(':'));
}

QString ScaleAddressReader::address(const QString& name, const std::optional<QString>& localName,
                                    const std::optional<QByteArray>& manufacturerData)
{
    const QByteArray data = manufacturerData.value_or(QByteArray());
    std::optional<QString> address = localName;

    if (name == QLatin1String("KM93P"))
        address = CommonHelp::getMacAddressFromKM93P(QString::fromLatin1(data.toHex()));
    else if (name == QLatin1String("Quenvar-KM93R"))
        address = addressAfterText(data, 0, false);
    else if (isOneOf(name, {"Quenvar-KM86S", "Quenvar-KM86T", "Quenvar-KM86U"}))
        address = addressAfterText(data, 3, true);

    if (!address || !localName)
        return QString();

    if (isOneOf(name, {"Quenvar-KM86V", "Quenvar-KM86W"})) {
        address = CommonHelp::getMacAddressFromData(data);
    } else if (*localName == name && name.startsWith(QLatin1String("Quenvar-"))
               && !isOneOf(name, {"Quenvar-KM72", "Quenvar-KM86", "Quenvar-KM93"})) {
        const QChar last = name.back();
        if (name == QLatin1String("Quenvar-KM72P") || (last >= u'1' && last <= u'9'))
            address = CommonHelp::getMacAddressFromData(data);
    }

    if (address->isEmpty())
        return QString();
    return CommonHelp::getMacAddressFromBLE(*address).toUpper();
}
