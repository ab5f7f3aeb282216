#pragma once

#include <QString>
#include <QVariant>

// Helpers of the community section.
class ZazAzozuvTool
{
public:
    // The remark the account holder gave that user (the "familyOrFriendRemark" property list in
    // Documents), else `name`; an empty remark counts as none.
    static QString getRemarkWithUserId(const QVariant& userId, const QString& name);
};
