#pragma once

#include <QString>
#include <QVariant>

// The remarks the account holder gave his family and friends (the "familyOrFriendRemark"
// property list in Documents), keyed by the user id read as a decimal integer.
class RelationRemarks
{
public:
    // The remark given that user, else `name`; an empty remark counts as none.
    static QString getRemarkWithUserId(const QVariant& userId, const QString& name);
    // A null remark removes the user's entry.
    static void updateRemarkWithUserId(const QVariant& userId, const QString& remark);
    // Replaces the whole file from the relation list (its first two groups, family and friends,
    // entries of group flag 1 or 2: the remark, else the account name) plus the owner's own name.
    static void saveRemarksWithUserList(const QVariantMap& relations, const QString& ownerServerId,
                                        const QString& ownerName);
    static QString getRemarksPath();
};
