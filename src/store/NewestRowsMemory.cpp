#include "store/NewestRowsMemory.h"

#include <algorithm>

void NewestRowsMemory::startAt(const SqliteDatabase::WriteStamp& stamp)
{
    if (m_stamp == stamp)
        return;
    m_stamp = stamp;
    m_rows.clear();
    m_storedRecord.clear();
}

std::vector<NewestRowsMemory::Row>::iterator NewestRowsMemory::at(const QString& userId, int place)
{
    return std::find_if(m_rows.begin(), m_rows.end(),
                        [&](const Row& known) { return known.place == place && known.userId == userId; });
}

bool NewestRowsMemory::isStoredNewest(const QString& userId, int place) const
{
    return place == 1 && !m_storedRecord.isEmpty() && m_storedUserId == userId;
}

bool NewestRowsMemory::find(const SqliteDatabase::WriteStamp& stamp, const QString& userId, int first, int count,
                            QVariantMap* rows, RowOfRecord rowOfRecord)
{
    startAt(stamp);
    for (int i = 0; i < count; ++i) {
        if (!isStoredNewest(userId, first + i) && at(userId, first + i) == m_rows.end())
            return false;
    }
    if (isStoredNewest(userId, first)) {
        QVariantMap row = rowOfRecord(m_storedRecord, userId);
        m_storedRecord.clear();
        if (row.isEmpty())
            return false;
        m_rows.push_back({userId, 1, std::move(row)});
    }
    for (int i = 0; i < count; ++i)
        rows[i] = at(userId, first + i)->row;
    return true;
}

void NewestRowsMemory::remember(const SqliteDatabase::WriteStamp& stamp, const QString& userId, int first, int count,
                                const QVariantMap* rows)
{
    startAt(stamp);
    if (isStoredNewest(userId, first))
        m_storedRecord.clear();
    // A long walk through people or places keeps none.
    if (m_rows.size() + size_t(count) > kMostRows)
        m_rows.clear();
    for (int i = 0; i < count; ++i) {
        const auto found = at(userId, first + i);
        if (found != m_rows.end())
            m_rows.erase(found);
        m_rows.push_back({userId, first + i, rows[i]});
    }
}

void NewestRowsMemory::newestStored(const SqliteDatabase::WriteStamp& before, const SqliteDatabase::WriteStamp& after,
                                    const QString& userId, const QVariantMap& record)
{
    // What was known before another write is not known now.
    if (!(m_stamp == before))
        m_rows.clear();
    m_stamp = after;
    m_storedRecord.clear();
    // Kept only where rows are being asked for: a download's saves, thousands in a row with
    // nothing read between them, keep nothing.
    if (m_rows.empty())
        return;
    for (Row& known : m_rows) {
        if (known.userId == userId)
            ++known.place;
    }
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                [](const Row& known) { return known.place > int(kMostRows); }),
                 m_rows.end());
    m_storedUserId = userId;
    m_storedRecord = record;
}
