#include "community/rules/RemindPeopleList.h"

#include "platform/foundation/NumberText.h"

#include <QSet>

#include <algorithm>

namespace {

const QString selectedKey = QStringLiteral("selected_flag");

qint64 remindUserId(const QVariantMap& person)
{
    return NumberText::integerValue(person.value(QStringLiteral("user_id")));
}

} // namespace

RemindPeopleList::RemindPeopleList(const QVariantMap& reply)
{
    for (const QVariant& group : reply.value(QStringLiteral("group_names")).toList()) {
        QVariantList entries = group.toList();
        if (entries.isEmpty())
            continue;
        m_titles.append(entries.takeFirst().toMap().value(QStringLiteral("group_name")).toString());
        std::stable_sort(entries.begin(), entries.end(), [](const QVariant& a, const QVariant& b) {
            return isMember(a.toMap()) && !isMember(b.toMap());
        });
        m_sections.append(entries);
    }
}

QString RemindPeopleList::emptyListText(const QVariant& existFlag)
{
    switch (NumberText::intValue(existFlag)) {
    case -1:
        return QStringLiteral("您还没有好友或者远程家人");
    case -2:
        return QStringLiteral("您的好友不在该圈子内或者您未对好友开放查看话题的权限");
    default:
        return QString();
    }
}

bool RemindPeopleList::isMember(const QVariantMap& person)
{
    return NumberText::intValue(person.value(QStringLiteral("is_club_flag"))) != 0;
}

bool RemindPeopleList::isChosen(const QVariantMap& person)
{
    return NumberText::intValue(person.value(selectedKey)) == 1;
}

void RemindPeopleList::markChosen(const QVariantList& chosenBefore)
{
    QSet<qint64> ids;
    for (const QVariant& person : chosenBefore)
        ids.insert(remindUserId(person.toMap()));
    for (QVariantList& section : m_sections) {
        for (QVariant& entry : section) {
            QVariantMap person = entry.toMap();
            if (ids.contains(remindUserId(person))) {
                person.insert(selectedKey, QStringLiteral("1"));
                entry = person;
            }
        }
    }
}

void RemindPeopleList::toggle(int section, int row)
{
    if (section < 0 || section >= m_sections.size() || row < 0 || row >= m_sections.at(section).size())
        return;
    QVariantMap person = m_sections.at(section).at(row).toMap();
    if (!isMember(person))
        return;
    person.insert(selectedKey, isChosen(person) ? QStringLiteral("0") : QStringLiteral("1"));
    m_sections[section][row] = person;
}

QVariantList RemindPeopleList::chosen() const
{
    QVariantList people;
    for (const QVariantList& section : m_sections) {
        for (const QVariant& entry : section) {
            if (isChosen(entry.toMap()))
                people.append(entry);
        }
    }
    return people;
}
