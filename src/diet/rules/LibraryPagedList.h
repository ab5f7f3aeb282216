#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The records of a paged library list (a category's items, search results, the collection) and
// the number of the last page loaded. A pull past the end asks for the next page; a search
// replaces the list. Each request carries the list it was asked for: a page reply that comes
// back after a search has replaced the list is dropped rather than mixed into other results,
// and the search's mode, text and page take effect only when its reply arrives.
class LibraryPagedList
{
public:
    // What a page request asks for; hand it back with the reply.
    struct PageRequest {
        int page = 0;
        bool search = false;
        QString content;  // the searched text, for a search's further pages
        quint64 list = 0;
    };

    LibraryPagedList() = default;
    explicit LibraryPagedList(const QVariantList& firstPage, bool searched = false, const QString& searchText = {});

    const QVariantList& records() const { return m_records; }
    int count() const { return int(m_records.size()); }
    bool isEmpty() const { return m_records.isEmpty(); }
    int currentPage() const { return m_page; }
    bool isSearch() const { return m_search; }
    QString searchText() const { return m_searchText; }

    PageRequest nextPage() const;
    // A search's first page: the list, its text and page 1 from now on. Answers whether the list
    // is now empty.
    bool applySearch(const QString& content, const QVariantList& records);
    // Appends the page's records when the list is still the one asked; the page becomes the
    // reply's "page", or the page asked when the reply has none. False when dropped.
    bool applyPage(const PageRequest& request, const QVariantMap& data, const QString& recordsKey);

    // A collect report for the row the record page was opened on: applies only when the row at
    // `index` still holds the item `id` (under `idKey`), as a copy with the new "collect_flag".
    bool setCollected(int index, int id, const QString& idKey, bool collected);
    // A newly collected item goes to the top; one already listed moves there instead of doubling.
    void putOnTop(const QVariantMap& record, const QString& idKey);
    // Takes out the first record with the id; false when none has it.
    bool removeFirst(int id, const QString& idKey);

    // The list's records under a reply's key; anything but a list gives none.
    static QVariantList recordsOf(const QVariant& data, const QString& key);

private:
    QVariantList m_records;
    int m_page = 1;
    bool m_search = false;
    QString m_searchText;
    quint64 m_list = 0;
};
