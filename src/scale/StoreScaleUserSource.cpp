#include "scale/StoreScaleUserSource.h"

#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"

namespace {
std::optional<QVariantMap> unlessEmpty(const QVariantMap& record)
{
    if (record.isEmpty())
        return std::nullopt;
    return record;
}
} // namespace

std::optional<QVariantMap> StoreScaleUserSource::GetCurrentUser() const
{
    return unlessEmpty(QuenvarUserDefault::GetCurrentUser());
}

std::optional<QVariantMap> StoreScaleUserSource::GetVistorUser() const
{
    return unlessEmpty(QuenvarUserDefault::GetVistorUser());
}

bool StoreScaleUserSource::IsVistorInfo() const
{
    return QuenvarUserDefault::IsVistorInfo();
}

bool StoreScaleUserSource::IsExperienceInfo() const
{
    return QuenvarUserDefault::IsExperienceInfo();
}

bool StoreScaleUserSource::NeedToGetUserInfo() const
{
    return QuenvarUserDefault::NeedToGetUserInfo();
}

QString StoreScaleUserSource::getUserSession() const
{
    return DBUser().getUserSession();
}

QString StoreScaleUserSource::getUserServerID() const
{
    return DBUser().getUserServerID();
}
