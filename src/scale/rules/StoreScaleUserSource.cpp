#include "scale/rules/StoreScaleUserSource.h"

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

const StoreScaleUserSource::Users& StoreScaleUserSource::users() const
{
    const quint64 generation = QuenvarUserDefault::filesGeneration();
    if (m_readAt != generation) {
        m_users.current = unlessEmpty(QuenvarUserDefault::GetCurrentUser());
        m_users.visitor = unlessEmpty(QuenvarUserDefault::GetVistorUser());
        m_users.experience = QuenvarUserDefault::IsExperienceInfo();
        m_users.needsUserInfo = QuenvarUserDefault::NeedToGetUserInfo();
        m_readAt = generation;
    }
    return m_users;
}

std::optional<QVariantMap> StoreScaleUserSource::GetCurrentUser() const
{
    return users().current;
}

std::optional<QVariantMap> StoreScaleUserSource::GetVistorUser() const
{
    return users().visitor;
}

bool StoreScaleUserSource::IsVistorInfo() const
{
    return users().visitor.has_value();
}

bool StoreScaleUserSource::IsExperienceInfo() const
{
    return users().experience;
}

bool StoreScaleUserSource::NeedToGetUserInfo() const
{
    return users().needsUserInfo;
}

QString StoreScaleUserSource::getUserSession() const
{
    return DBUser().getUserSession();
}

QString StoreScaleUserSource::getUserServerID() const
{
    return DBUser().getUserServerID();
}
