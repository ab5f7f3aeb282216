#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The people the scale link weighs for, and the account it speaks to the server as.
class ScaleUserSource
{
public:
    virtual ~ScaleUserSource() = default;

    virtual std::optional<QVariantMap> GetCurrentUser() const = 0;
    virtual std::optional<QVariantMap> GetVistorUser() const = 0;
    // A visitor's profile is stored and has entries.
    virtual bool IsVistorInfo() const = 0;
    // An experience user's record is stored and has entries.
    virtual bool IsExperienceInfo() const = 0;
    // The current user's profile has no birthday yet.
    virtual bool NeedToGetUserInfo() const = 0;

    // The account owner's session key and server user id; empty when unknown.
    virtual QString getUserSession() const = 0;
    virtual QString getUserServerID() const = 0;
};
