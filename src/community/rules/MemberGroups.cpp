#include "community/rules/MemberGroups.h"

#include "community/rules/ServerValueReader.h"

QString MemberGroups::addGroupTitle()
{
    return QStringLiteral("增加分组");
}

MemberGroups::MemberGroups(const QVariantList& groupNames)
{
    for (const QVariant& entry : groupNames) {
        const QVariantList group = entry.toList();
        if (group.isEmpty() || !group.first().toMap().contains(QStringLiteral("member_category_name")))
            continue;
        QVariantList rows;
        for (qsizetype i = 1; i < group.size(); ++i)
            rows << memberRowRecord(group.at(i).toMap());
        m_rows.insert(QString::number(m_titles.size()), rows);
        m_titles << ServerValueReader::textFrom(group.first().toMap(), "member_category_name");
    }
    m_titles << addGroupTitle();
}

QVariantMap MemberGroups::memberRowRecord(const QVariantMap& member)
{
    return {{QStringLiteral("cell"), QStringLiteral("MainCell")},
            {QStringLiteral("name"), ServerValueReader::textFrom(member, "account_name")},
            {QStringLiteral("userid"), ServerValueReader::textFrom(member, "user_id")},
            {QStringLiteral("userhead"), ServerValueReader::textFrom(member, "avatar")},
            {QStringLiteral("username_im"), ServerValueReader::textFrom(member, "username_im")}};
}

std::optional<QVariantMap> MemberGroups::rowWithUserId(qint64 userId) const
{
    for (int group = 0; group < groupCount(); ++group)
        for (const QVariant& row : rowsOfGroup(group))
            if (row.toMap().value(QStringLiteral("userid")).toString().toLongLong() == userId)
                return row.toMap();
    return std::nullopt;
}
