#include "community/rules/ExpertFollowKeeper.h"

void ExpertFollowKeeper::remember(const QString& expertId, int relationStatus)
{
    if (m_pending && m_pending->expertId == expertId)
        return;
    m_following.insert(expertId, relationStatus == 1);
}

bool ExpertFollowKeeper::isFollowing(const QString& expertId) const
{
    return m_following.value(expertId, false);
}

std::optional<ExpertFollowKeeper::Request> ExpertFollowKeeper::begin(const QString& expertId)
{
    if (m_pending || expertId.isEmpty())
        return std::nullopt;
    m_pending = Request{expertId, isFollowing(expertId) ? QStringLiteral("0") : QStringLiteral("1")};
    return m_pending;
}

std::optional<ExpertFollowKeeper::Request> ExpertFollowKeeper::confirm()
{
    const std::optional<Request> done = m_pending;
    m_pending.reset();
    if (done)
        m_following.insert(done->expertId, done->follows());
    return done;
}

void ExpertFollowKeeper::fail()
{
    m_pending.reset();
}
