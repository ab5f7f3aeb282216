#include "history/HistoryDays.h"

#include "measure/rules/MeasurementHistoryCache.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>

namespace {

QString text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

HistoryDays HistoryDays::fromCache(const QVariantMap& cache)
{
    HistoryDays days;
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        const QVariantList rows = it.value().toList();
        Entries entries;
        entries.reserve(rows.size());
        for (const QVariant& row : rows)
            entries.append(row.toStringList());
        // The cache is in day order: each day goes in at the end.
        days.m_days.insert(days.m_days.cend(), it.key(), entries);
    }
    return days;
}

QVariantMap HistoryDays::toCache() const
{
    QVariantMap cache;
    for (auto it = m_days.begin(); it != m_days.end(); ++it) {
        QVariantList rows;
        for (const QStringList& entry : it.value())
            rows.append(QVariant(entry));
        cache.insert(it.key(), rows);
    }
    return cache;
}

QStringList HistoryDays::mergePage(const QVariantMap& reply, bool refresh)
{
    const QVariantList groups = reply.value(QStringLiteral("measurements")).toList();
    const int announced = NumberText::intValue(reply.value(QStringLiteral("data_nums")));
    const int count = std::min<int>(std::max(announced, 0), int(groups.size()));
    QStringList pageDays;
    QMap<QString, Entries> page;
    for (int g = 0; g < count; ++g) {
        const QVariantList group = groups.at(g).toList();
        if (group.isEmpty())
            continue;
        const QString day = text(group.first());
        Entries entries;
        for (int r = 1; r < group.size(); ++r) {
            const QVariantMap record = group.at(r).toMap();
            entries.append(MeasurementHistoryCache::rowOf(record, text(record.value(QStringLiteral("data_id"))),
                                                          text(record.value(QStringLiteral("local_updated_at")))));
        }
        page.insert(day, entries);
        if (!pageDays.contains(day))
            pageDays.append(day);
    }
    // Measurements on this phone alone stay in front of their day's list.
    for (auto it = m_days.begin(); it != m_days.end(); ++it) {
        Entries localOnly;
        for (const QStringList& entry : it.value()) {
            if (entry.value(0) == QLatin1String("0"))
                localOnly.append(entry);
        }
        if (localOnly.isEmpty() || (!refresh && !page.contains(it.key())))
            continue;
        page[it.key()] = localOnly + page.value(it.key());
    }
    if (refresh)
        m_days = page;
    else
        m_days.insert(page);
    return pageDays;
}

QStringList HistoryDays::days() const
{
    // The map holds its days oldest first: turned round, they are newest first without a sort.
    QStringList days = m_days.keys();
    std::reverse(days.begin(), days.end());
    return days;
}

QStringList HistoryDays::newestFirst(QStringList days)
{
    std::sort(days.begin(), days.end(), std::greater<QString>());
    return days;
}

namespace HistoryListing {

QStringList firstPage(const QStringList& allDays)
{
    return allDays.mid(0, kPage);
}

QStringList nextPage(const QStringList& allDays, int listed)
{
    if (listed >= allDays.size())
        return QStringList();
    return allDays.mid(listed, kPage);
}

} // namespace HistoryListing
