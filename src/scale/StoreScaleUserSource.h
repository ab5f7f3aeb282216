#pragma once

#include "scale/ScaleUserSource.h"

// The users from the app's property-list store, the account from the database's owner row.
class StoreScaleUserSource : public ScaleUserSource
{
public:
    std::optional<QVariantMap> GetCurrentUser() const override;
    std::optional<QVariantMap> GetVistorUser() const override;
    bool IsVistorInfo() const override;
    bool IsExperienceInfo() const override;
    bool NeedToGetUserInfo() const override;
    QString getUserSession() const override;
    QString getUserServerID() const override;
};
