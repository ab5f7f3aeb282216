#include "measure/SavedDataChoice.h"

#include "platform/foundation/NumberText.h"

#include <algorithm>

SavedDataChoice::SavedDataChoice(QVariantList& entries, QList<int>& selectedRows)
    : m_entries(entries), m_selected(selectedRows)
{
}

bool SavedDataChoice::isTicked(const QVariantMap& entry)
{
    return NumberText::intValue(entry.value(QStringLiteral("selected_flag"))) != 0;
}

void SavedDataChoice::setFlag(int row, bool ticked)
{
    QVariantMap entry = m_entries.at(row).toMap();
    entry.insert(QStringLiteral("selected_flag"), ticked ? QStringLiteral("1") : QStringLiteral("0"));
    m_entries[row] = entry;
}

void SavedDataChoice::open(bool onlyOne)
{
    m_selected.clear();
    if (onlyOne && !m_entries.isEmpty())
        m_selected.append(0);
}

bool SavedDataChoice::tick(int row)
{
    if (row < 0 || row >= m_entries.size())
        return false;
    const bool ticked = !isTicked(m_entries.at(row).toMap());
    setFlag(row, ticked);
    if (ticked)
        m_selected.append(row);
    else
        m_selected.removeAll(row);
    return ticked;
}

bool SavedDataChoice::chooseAll(bool buttonSelected)
{
    m_selected.clear();
    for (int row = 0; row < m_entries.size(); ++row) {
        setFlag(row, !buttonSelected);
        if (!buttonSelected)
            m_selected.append(row);
    }
    return !buttonSelected;
}

QList<int> SavedDataChoice::sortSelectedIndexPath() const
{
    QList<int> rows = m_selected;
    std::stable_sort(rows.begin(), rows.end(), std::greater<int>());
    return rows;
}

bool SavedDataChoice::assign(const std::function<bool(const QVariantMap& entry)>& save)
{
    if (m_selected.isEmpty())
        return false;
    const QList<int> rows = sortSelectedIndexPath();
    QList<int> saved;
    for (int row : rows) {
        if (row >= 0 && row < m_entries.size() && save(m_entries.at(row).toMap()))
            saved.append(row);
    }
    // Highest first, so the rows still to go keep their places.
    for (int row : saved)
        m_entries.removeAt(row);
    m_selected.clear();
    // A reading whose save failed stays listed, no longer ticked.
    for (int row = 0; row < m_entries.size(); ++row)
        setFlag(row, false);
    return true;
}
