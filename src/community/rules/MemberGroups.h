#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The circle manager's members in groups, from the "group_names" of the member list: each group
// entry is an array whose first element is the group's header ("member_category_name") and whose
// further elements are its members ("account_name", "user_id", "avatar").
class MemberGroups
{
public:
    static QString addGroupTitle();  // "增加分组"

    // Entries that do not start with a header ("member_category_name") are left out: their members
    // have no group to show in.
    explicit MemberGroups(const QVariantList& groupNames = {});

    // The group names in order, then "增加分组".
    const QStringList& titleDataArray() const { return m_titles; }
    // For the group at position k, its member rows under the decimal text of k.
    const QMap<QString, QVariantList>& dic() const { return m_rows; }
    int groupCount() const { return int(m_rows.size()); }
    QVariantList rowsOfGroup(int group) const { return m_rows.value(QString::number(group)); }

    // {"cell": "MainCell", "name", "userid", "userhead"} of one member.
    static QVariantMap memberRowRecord(const QVariantMap& member);
    // The first row, group by group, whose "userid" reads as this number.
    std::optional<QVariantMap> rowWithUserId(qint64 userId) const;

private:
    QStringList m_titles;
    QMap<QString, QVariantList> m_rows;
};
