#include "diet/rules/LibraryPagedList.h"

#include "platform/foundation/NumberText.h"

LibraryPagedList::LibraryPagedList(const QVariantList& firstPage, bool searched, const QString& searchText)
    : m_records(firstPage)
    , m_search(searched)
    , m_searchText(searchText)
{
}

LibraryPagedList::PageRequest LibraryPagedList::nextPage() const
{
    return {m_page + 1, m_search, m_searchText, m_list};
}

bool LibraryPagedList::applySearch(const QString& content, const QVariantList& records)
{
    m_records = records;
    m_page = 1;
    m_search = true;
    m_searchText = content;
    ++m_list;
    return m_records.isEmpty();
}

bool LibraryPagedList::applyPage(const PageRequest& request, const QVariantMap& data, const QString& recordsKey)
{
    if (request.list != m_list)
        return false;
    m_records.append(recordsOf(data, recordsKey));
    const QVariant page = data.value(QStringLiteral("page"));
    m_page = page.isValid() && !page.isNull() ? NumberText::intValue(page) : request.page;
    return true;
}

bool LibraryPagedList::setCollected(int index, int id, const QString& idKey, bool collected)
{
    if (index < 0 || index >= m_records.size())
        return false;
    QVariantMap record = m_records.at(index).toMap();
    if (NumberText::intValue(record.value(idKey)) != id)
        return false;
    record.insert(QStringLiteral("collect_flag"), collected ? QStringLiteral("1") : QStringLiteral("0"));
    m_records[index] = record;
    return true;
}

void LibraryPagedList::putOnTop(const QVariantMap& record, const QString& idKey)
{
    removeFirst(NumberText::intValue(record.value(idKey)), idKey);
    m_records.prepend(record);
}

bool LibraryPagedList::removeFirst(int id, const QString& idKey)
{
    for (int i = 0; i < m_records.size(); ++i) {
        if (NumberText::intValue(m_records.at(i).toMap().value(idKey)) == id) {
            m_records.removeAt(i);
            return true;
        }
    }
    return false;
}

QVariantList LibraryPagedList::recordsOf(const QVariant& data, const QString& key)
{
    const QVariant records = data.toMap().value(key);
    return records.typeId() == QMetaType::QVariantList ? records.toList() : QVariantList{};
}
