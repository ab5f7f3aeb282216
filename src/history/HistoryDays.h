#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The measurement days of the history screen: day key ("yyyy-MM-dd") to that day's entries of
// 26 texts (the history cache's row layout), merged page by page from the server's replies.
// Kept in the cache's own form, shared with it until either changes: years of days are then
// neither copied nor converted when the screen opens, only the entries of a day asked for.
class HistoryDays
{
public:
    using Entries = QList<QStringList>;

    static HistoryDays fromCache(const QVariantMap& cache);
    QVariantMap toCache() const { return m_days; }

    // Merges one page {"data_nums", "measurements": [[day, record, ...], ...]}; a day that comes
    // again takes the later list. Only groups that are there are read, however many "data_nums"
    // announces. A refresh keeps only the page's days. Either way measurements that exist on this
    // phone alone (data id "0") stay, since no server page can bring them back. Returns the
    // page's days in order.
    QStringList mergePage(const QVariantMap& reply, bool refresh);

    bool contains(const QString& day) const { return m_days.contains(day); }
    Entries entries(const QString& day) const;
    void setEntries(const QString& day, const Entries& entries);
    void remove(const QString& day) { m_days.remove(day); }
    bool isEmpty() const { return m_days.isEmpty(); }
    // Newest first.
    QStringList days() const;

    static QStringList newestFirst(QStringList days);

private:
    // Day key to a list of rows, each a QStringList.
    QVariantMap m_days;
};

// Which of the person's days the timeline lists: ten at first, ten more at each drag to its end.
namespace HistoryListing {
constexpr int kPage = 10;
QStringList firstPage(const QStringList& allDays);
// The next ten of the person's days that are not listed yet, in their order; empty when every
// day is listed. The listed days may be the history cache's, which need not be the first of
// them: a day only this phone has, or one a page did not bring, neither skips a day nor lists
// one twice.
QStringList nextPage(const QStringList& allDays, const QStringList& listed);
} // namespace HistoryListing
