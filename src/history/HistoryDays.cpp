#include "history/HistoryDays.h"

#include "measure/rules/MeasurementHistoryCache.h"
#include "platform/foundation/NumberText.h"
#include "store/PackedTextRows.h"

#include <QSet>

#include <algorithm>

namespace {

QString text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// A day's entries as the cache holds them.
QVariantList rowsOf(const HistoryDays::Entries& entries)
{
    QVariantList rows;
    rows.reserve(entries.size());
    for (const QStringList& entry : entries)
        rows.append(QVariant(entry));
    return rows;
}

HistoryDays::Entries entriesOf(const QVariant& day)
{
    const QVariantList rows = day.toList();
    HistoryDays::Entries entries;
    entries.reserve(rows.size());
    for (const QVariant& row : rows)
        entries.append(row.toStringList());
    return entries;
}

} // namespace

HistoryDays HistoryDays::fromCache(const QVariantMap& cache)
{
    HistoryDays days;
    days.m_days = cache;
    return days;
}

HistoryDays::Entries HistoryDays::entries(const QString& day) const
{
    return entriesOf(m_days.value(day));
}

void HistoryDays::setEntries(const QString& day, const Entries& entries)
{
    m_days.insert(day, rowsOf(entries));
}

QStringList HistoryDays::mergePage(const QVariantMap& reply, bool refresh)
{
    const QVariantList groups = reply.value(QStringLiteral("measurements")).toList();
    const int announced = NumberText::intValue(reply.value(QStringLiteral("data_nums")));
    const int count = std::min<int>(std::max(announced, 0), int(groups.size()));
    QStringList pageDays;
    QVariantMap page;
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
        page.insert(day, rowsOf(entries));
        if (!pageDays.contains(day))
            pageDays.append(day);
    }
    // Measurements on this phone alone stay in front of their day's list.
    for (auto it = m_days.cbegin(); it != m_days.cend(); ++it) {
        if (!refresh && !page.contains(it.key()))
            continue;
        // Days still packed as read are looked at by their rows' first texts alone.
        const PackedTextRows* packed = PackedTextRows::in(it.value());
        if (packed && !packed->firstTexts().contains(QLatin1String("0")))
            continue;
        QVariantList localOnly;
        for (const QStringList& entry : entriesOf(it.value())) {
            if (entry.value(0) == QLatin1String("0"))
                localOnly.append(QVariant(entry));
        }
        if (localOnly.isEmpty())
            continue;
        page[it.key()] = localOnly + page.value(it.key()).toList();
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

QStringList nextPage(const QStringList& allDays, const QStringList& listed)
{
    const QSet<QString> shown(listed.cbegin(), listed.cend());
    QStringList next;
    for (const QString& day : allDays) {
        if (next.size() == kPage)
            break;
        if (!shown.contains(day) && !next.contains(day))
            next.append(day);
    }
    return next;
}

} // namespace HistoryListing
