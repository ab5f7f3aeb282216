#include "measure/BabyModelManager.h"

#include "platform/foundation/AppHome.h"
#include "store/PropertyListFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kFolder = QStringLiteral("babySavedClothesShoesWeight");
}

QString BabyModelManager::getCurrentBabyClothesAndShoesWeightDirectory() const
{
    const QString path = QDir(AppHome::documentsPath()).filePath(kFolder);
    QDir().mkpath(path);
    return path;
}

bool BabyModelManager::isFileName(const QString& serverId)
{
    if (serverId.isEmpty())
        return false;
    for (QChar c : serverId) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

std::optional<QVariantMap> BabyModelManager::getBabyClothesAndShoesWeightWithCurrentBabyServerID(
    const QString& serverId) const
{
    if (!isFileName(serverId))
        return std::nullopt;
    const PropertyListFolder folder(getCurrentBabyClothesAndShoesWeightDirectory());
    if (!QFileInfo::exists(folder.filePath(serverId)))
        return std::nullopt;
    const QVariantMap weights = folder.readDictionary(serverId);
    if (weights.isEmpty())
        return std::nullopt;
    return weights;
}

void BabyModelManager::savedBabyClothesAndShoesWeightWithWeightDictionary(const QVariantMap& weights,
                                                                          const QString& serverId) const
{
    if (!isFileName(serverId))
        return;
    PropertyListFolder(getCurrentBabyClothesAndShoesWeightDirectory()).save(serverId, QVariant(weights));
}
