#pragma once

#include "scale/ScaleUserSource.h"

// The users as the property-list files "currentUser", "VistorUser" and "ExperiencerUser" in
// Documents hold them. The account's session lives in the database, which this source does not
// read: it answers the owner's session and id from the current user when that user is the owner.
class PropertyListScaleUserSource : public ScaleUserSource
{
public:
    std::optional<QVariantMap> GetCurrentUser() const override;
    std::optional<QVariantMap> GetVistorUser() const override;
    bool IsVistorInfo() const override;
    bool IsExperienceInfo() const override;
    bool NeedToGetUserInfo() const override;
    QString getUserSession() const override;
    QString getUserServerID() const override;

private:
    static std::optional<QVariantMap> read(const QString& fileName);
    std::optional<QVariantMap> owner() const;
};
