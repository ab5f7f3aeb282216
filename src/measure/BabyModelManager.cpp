#include "measure/BabyModelManager.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/NumberText.h"
#include "store/PropertyListFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kFolder = QStringLiteral("babySavedClothesShoesWeight");
const QString kLocalPrefix = QStringLiteral("local-");
}

QString BabyModelManager::fileKeyForBaby(const QVariantMap& baby)
{
    const qint64 serverId = NumberText::integerValue(baby.value(QStringLiteral("serverID")));
    if (serverId > 0)
        return NumberText::integer(serverId);
    const qint64 localId = NumberText::integerValue(baby.value(QStringLiteral("id")));
    return localId > 0 ? kLocalPrefix + NumberText::integer(localId) : QString();
}

QString BabyModelManager::getCurrentBabyClothesAndShoesWeightDirectory() const
{
    const QString path = QDir(AppHome::documentsPath()).filePath(kFolder);
    QDir().mkpath(path);
    return path;
}

bool BabyModelManager::isFileName(const QString& key)
{
    const QString digits = key.startsWith(kLocalPrefix) ? key.mid(kLocalPrefix.size()) : key;
    if (digits.isEmpty())
        return false;
    for (QChar c : digits) {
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
