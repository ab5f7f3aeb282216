#include "scale/rules/StoreBoundScaleStore.h"

#include "store/QuenvarUserDefault.h"

std::optional<QVariantList> StoreBoundScaleStore::GetMACAdress() const
{
    const QVariantList list = QuenvarUserDefault::GetMACAdress();
    if (list.isEmpty())
        return std::nullopt;
    return list;
}

bool StoreBoundScaleStore::SaveMACAdress(const std::optional<QVariantList>& list)
{
    return QuenvarUserDefault::SaveMACAdress(list);
}
