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
    static void updateRemarkWithUserId(const QVariant& userId, const QString& remark);
};
