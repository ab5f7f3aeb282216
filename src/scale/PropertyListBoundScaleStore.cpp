#include "scale/PropertyListBoundScaleStore.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"

#include <QFile>

QString PropertyListBoundScaleStore::filePath()
{
    return AppHome::documentFilePath(QStringLiteral("Allowed_macaddress"));
}

std::optional<QVariantList> PropertyListBoundScaleStore::GetMACAdress() const
{
    const QVariant stored = PropertyList::read(filePath());
    if (stored.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = stored.toList();
    if (list.isEmpty())
        return std::nullopt;
    return list;
}

bool PropertyListBoundScaleStore::SaveMACAdress(const std::optional<QVariantList>& list)
{
    if (!list) {
        QFile::remove(filePath());
        return true;
    }
    return PropertyList::write(filePath(), *list);
}
