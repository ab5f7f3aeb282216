#include "scale/rules/BoundScaleUpgrade.h"

#include "platform/foundation/NumberText.h"
#include "scale/rules/CommonHelpScale.h"

namespace {
const QString kMac = QStringLiteral("mac");
const QString kScaleType = QStringLiteral("scale_type");
const QString kActualScaleType = QStringLiteral("actual_scale_type");

int intOf(const QVariantMap& entry, const QString& key)
{
    return NumberText::intValue(entry.value(key));
}
} // namespace

BoundScaleUpgrade::Result BoundScaleUpgrade::apply(const QVariantList& boundScales, const QString& address,
                                                   int modelCode)
{
    Result result;
    result.modelCode = modelCode;
    result.workingCopy = boundScales;

    for (const QVariant& item : boundScales) {
        const QVariantMap entry = item.toMap();
        if (entry.value(kMac).toString() != address)
            continue;
        const int boundType = intOf(entry, kScaleType);
        if (boundType != -2)
            result.modelCode = NumberText::intValue(CommonHelp::getLocalScaleTypeWithServerScaleType(boundType));
        result.isBound = true;
        break;
    }

    const QString serverType = CommonHelp::getScaleTypeForServer(result.modelCode);
    for (int i = 0; i < result.workingCopy.size(); ++i) {
        QVariantMap entry = result.workingCopy.at(i).toMap();
        const bool settled = intOf(entry, kScaleType) == intOf(entry, kActualScaleType);
        const bool marked = intOf(entry, kActualScaleType) == -3;
        if (!(settled || marked) || CommonHelp::getMacAddressFromBLE(entry.value(kMac).toString()) != address)
            continue;
        if (intOf(entry, kScaleType) == -2 && result.modelCode != -499) {
            entry.insert(kScaleType, serverType);
            entry.insert(kActualScaleType, QStringLiteral("-3"));
            result.workingCopy[i] = entry;
            result.listChanged = true;
        }
        if (intOf(entry, kActualScaleType) == -3 && result.modelCode != -499) {
            QVariantMap request = entry;
            request.insert(kScaleType, serverType);
            result.updateRequest = request;
            result.updateIndex = i;
            break;
        }
    }
    return result;
}
