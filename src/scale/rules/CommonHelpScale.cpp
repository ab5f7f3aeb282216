#include "scale/rules/CommonHelpScale.h"

#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "scale/rules/BoundScaleStore.h"
#include "scale/rules/ScaleLinkServices.h"

#include <QStringList>

#include <algorithm>

namespace CommonHelp {

namespace {

struct ModelRow
{
    int modelCode;
    int serverType;
    const char* name;
};

const ModelRow kModels[] = {
    {-400, 0, "KM86R"}, {-401, 1, "KM72P"}, {-402, 2, "KM72"},  {-403, 3, "KM93R"}, {-405, 4, "KM86S"},
    {-406, 5, "KM86T"}, {-407, 6, "KM86U"}, {-408, 7, "KM93P"}, {-409, 9, "KM86V"}, {-410, 10, "KM86W"},
};

// Six two-character groups taken from `text` at `starts`, joined by colons.
QString groups(const QString& text, std::initializer_list<int> starts)
{
    QStringList parts;
    for (int start : starts)
        parts.append(text.mid(start, 2));
    return parts.join(QLatin1Char(':'));
}

QString reversedGroups(const QString& twelveDigits)
{
    return groups(twelveDigits, {10, 8, 6, 4, 2, 0});
}

const QString kPrefix = QStringLiteral("Quenvar");

} // namespace

QString getScaleTypeForServer(int modelCode)
{
    for (const ModelRow& row : kModels) {
        if (row.modelCode == modelCode)
            return QString::number(row.serverType);
    }
    return QStringLiteral("-2");
}

QString getLocalScaleTypeWithServerScaleType(int serverScaleType)
{
    for (const ModelRow& row : kModels) {
        if (row.serverType == serverScaleType)
            return QString::number(row.modelCode);
    }
    return QStringLiteral("-499");
}

QString getScaleNameWithServerScaleType(int serverScaleType)
{
    if (serverScaleType == -2)
        return kPrefix;
    for (const ModelRow& row : kModels) {
        if (row.serverType == serverScaleType)
            return QString::fromLatin1(row.name);
    }
    return QStringLiteral("0");
}

QString getMacAddressFromBLE(const QString& name)
{
    if (name.startsWith(kPrefix) && name.size() >= 19)
        return reversedGroups(name.mid(7));
    return name;
}

QString getMacAddressFromKM93(const QString& text)
{
    if (text.size() < 19)
        return QString();
    return reversedGroups(text.mid(7));
}

QString getMacAddressFromKM93P(const QString& hexText)
{
    switch (hexText.size()) {
    case 16:
    case 28:
        // Company id, then the address in order; 14-byte data carries more behind it.
        return groups(hexText, {4, 6, 8, 10, 12, 14});
    case 20:
    case 36:
        return reversedGroups(hexText.right(12));
    default:
        return QString();
    }
}

QString getMacAddressFromData(const QByteArray& data)
{
    if (data.size() != 8 && data.size() != 10 && data.size() != 18)
        return QString();
    return reversedGroups(QString::fromLatin1(data.right(6).toHex()));
}

QString getScaleStatusFromData(const QByteArray& data)
{
    if (data.size() != 10)
        return QString();
    return QString::fromLatin1(data.mid(2, 2).toHex());
}

std::optional<QVariantMap> getSelectedDeviceAllowedToConnect()
{
    const QString allowed = UserDefaults::standard().stringForKey(QStringLiteral("allowedDevice"));
    if (allowed.isEmpty())
        return std::nullopt;
    const std::optional<QVariantList> list = ScaleLinkServices::installed().boundScales()->GetMACAdress();
    if (!list)
        return std::nullopt;
    for (const QVariant& entry : *list) {
        const QVariantMap map = entry.toMap();
        if (map.value(QStringLiteral("mac")).toString() == allowed)
            return map;
    }
    return std::nullopt;
}

std::optional<QString> getSelectedDeviceName()
{
    const std::optional<QVariantMap> entry = getSelectedDeviceAllowedToConnect();
    if (!entry)
        return std::nullopt;
    const QString demo = entry->value(QStringLiteral("demo")).toString();
    if (!demo.isEmpty())
        return demo;
    return getScaleNameWithServerScaleType(NumberText::intValue(entry->value(QStringLiteral("scale_type"))));
}

} // namespace CommonHelp
