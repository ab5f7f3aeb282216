#include "AnsweredPages.h"

void AnsweredPages::dropStale()
{
    const DevServerDatabase::StateStamp now = m_database.stateStamp();
    if (now != m_readAt) {
        m_answers.clear();
        m_bytes = 0;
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
    const qsizetype size = key.size() + answer.size();
    if (size > m_budget || m_answers.contains(key))
        return;
    // The pages of many askers of one state of the file: any of them is as good to lose as another.
    if (m_bytes + size > m_budget) {
        m_answers.clear();
        m_bytes = 0;
    }
    m_answers.insert(key, answer);
    m_bytes += size;
}
