#include "scale/PropertyListScaleUserSource.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"

std::optional<QVariantMap> PropertyListScaleUserSource::read(const QString& fileName)
{
    const QVariant stored = PropertyList::read(AppHome::documentFilePath(fileName));
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return stored.toMap();
}

std::optional<QVariantMap> PropertyListScaleUserSource::GetCurrentUser() const
{
    return read(QStringLiteral("currentUser"));
}

std::optional<QVariantMap> PropertyListScaleUserSource::GetVistorUser() const
{
    return read(QStringLiteral("VistorUser"));
}

bool PropertyListScaleUserSource::IsVistorInfo() const
{
    const auto visitor = GetVistorUser();
    return visitor && !visitor->isEmpty();
}

bool PropertyListScaleUserSource::IsExperienceInfo() const
{
    const auto experience = read(QStringLiteral("ExperiencerUser"));
    return experience && !experience->isEmpty();
}

bool PropertyListScaleUserSource::NeedToGetUserInfo() const
{
    const auto user = GetCurrentUser();
    const QString birthday = user ? user->value(QStringLiteral("birthday")).toString() : QString();
    return birthday.isEmpty() || birthday == QLatin1String("0");
}

std::optional<QVariantMap> PropertyListScaleUserSource::owner() const
{
    const auto user = GetCurrentUser();
    if (user && user->value(QStringLiteral("usertype")).toString() == QLatin1String("0"))
        return user;
    return std::nullopt;
}

QString PropertyListScaleUserSource::getUserSession() const
{
    const auto user = owner();
    return user ? user->value(QStringLiteral("terminal_user_session_key")).toString() : QString();
}

QString PropertyListScaleUserSource::getUserServerID() const
{
    const auto user = owner();
    return user ? user->value(QStringLiteral("serverID")).toString() : QString();
}
