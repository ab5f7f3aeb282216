#pragma once

#include "scale/rules/ScaleUserSource.h"

#include <optional>

// The users from the app's property-list store, the account from the database's owner row.
// The users are read once and again only after the store's files changed, not per frame.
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

private:
    struct Users {
        std::optional<QVariantMap> current;
        std::optional<QVariantMap> visitor;
        bool experience = false;
        bool needsUserInfo = false;
    };
    const Users& users() const;

    mutable Users m_users;
    mutable std::optional<quint64> m_readAt;  // the store's files generation when read
};
