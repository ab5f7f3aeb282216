#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The paging of an expert list ("expert_list.json"): the parameters of the first page, a
// refresh and a load more, and what a reply does to the rows and the page reached.
class ExpertListPaging
{
public:
    // `requestFlag` "week", "top" or "search".
    explicit ExpertListPaging(const QString& requestFlag) : m_requestFlag(requestFlag) {}

    const QString& requestFlag() const { return m_requestFlag; }
    int currentPage() const { return m_currentPage; }
    const QVariantList& rows() const { return m_rows; }
    QVariantList& rows() { return m_rows; }
    void setRows(const QVariantList& rows) { m_rows = rows; }

    // Page "1", or the page after the last one that came for a load more. The category goes
    // only when there is one; a search also sends its key.
    QVariantMap parameters(bool loadMore, const QString& userId, const std::optional<QString>& category,
                           const std::optional<QString>& key = std::nullopt) const;
    // The page a request asks for.
    int askedPage(bool loadMore) const { return loadMore ? m_currentPage + 1 : 1; }

    // A reply's rows replace the list (first page, refresh) or extend it (load more). A reply
    // without "page" counts as the page asked for.
    void take(const QVariantMap& reply, bool loadMore);

    // Writes a confirmed follow into every row of that expert.
    void setRelationStatus(const QString& expertId, int relationStatus);

private:
    QString m_requestFlag;
    int m_currentPage = 0;
    QVariantList m_rows;
};

// The four health-expert categories of the expert list page, and the one last chosen, kept
// under "myKey_selecet" until the sign-out wipe.
class ExpertCategories
{
public:
    static QStringList names();
    static QString nameOf(int number);
    // The stored category number as text ("1" to "4"), none while nothing was chosen.
    static std::optional<QString> stored();
    static void store(int number);
    static constexpr const char* storageKey = "myKey_selecet";
};
