#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The people an author may remind of a new topic, grouped as the server sends them
// ("group_names": each group a list whose first entry holds "group_name"), members of the
// topic's circle first in each group. Only members can be ticked.
class RemindPeopleList
{
public:
    explicit RemindPeopleList(const QVariantMap& reply = QVariantMap());

    // Why the list is empty: "exist_flag" -1 no relations, -2 none in the circle or allowed.
    static QString emptyListText(const QVariant& existFlag);

    const QStringList& sectionTitles() const { return m_titles; }
    int sectionCount() const { return int(m_sections.size()); }
    const QVariantList& section(int index) const { return m_sections.at(index); }
    bool isEmpty() const { return m_sections.isEmpty(); }

    // Ticks those chosen before, matched by the integer value of "user_id".
    void markChosen(const QVariantList& chosenBefore);
    // A member is ticked or unticked; a non-member stays as he is.
    void toggle(int section, int row);
    // The ticked people in the shown order.
    QVariantList chosen() const;

    static bool isMember(const QVariantMap& person);
    static bool isChosen(const QVariantMap& person);

private:
    QStringList m_titles;
    QList<QVariantList> m_sections;
};
