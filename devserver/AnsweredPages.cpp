#include "AnsweredPages.h"

void AnsweredPages::dropStale()
{
    const DevServerDatabase::StateStamp now = m_database.stateStamp();
    if (now != m_readAt) {
        m_answers.clear();
        m_readAt = now;
    }
}

std::optional<QByteArray> AnsweredPages::find(const QByteArray& key)
{
    dropStale();
    const auto found = m_answers.constFind(key);
    if (found == m_answers.constEnd())
        return std::nullopt;
    return *found;
}

void AnsweredPages::keep(const QByteArray& key, const QByteArray& answer)
{
    dropStale();
    // Many viewers' pages of one state: the oldest state's are as good to lose as any.
    if (m_answers.size() >= m_capacity)
        m_answers.clear();
    m_answers.insert(key, answer);
}
