#include "ui/ZazAzozuvTool.h"

#include "community/rules/CountText.h"
#include "community/rules/RelativeTimeText.h"
#include "store/DBUser.h"
#include "store/RelationRemarks.h"
#include "ui/PersonNames.h"

QString ZazAzozuvTool::countStringWithCount(int count, const QString& placeholder)
{
    return CountText::countStringWithCount(count, placeholder);
}

QString ZazAzozuvTool::getTimeWithCreatedAt(const QString& stamp)
{
    return RelativeTimeText::text(stamp, RelativeTimeText::Rounding::Round);
}

QString ZazAzozuvTool::getRemarksPath()
{
    return RelationRemarks::getRemarksPath();
}

QString ZazAzozuvTool::getRemarkWithUserId(const QVariant& userId, const QString& name)
{
    return PersonNames::shownName(userId, name);
}

void ZazAzozuvTool::updateRemarkWithUserId(const QVariant& userId, const QString& remark)
{
    RelationRemarks::updateRemarkWithUserId(userId, remark);
}

void ZazAzozuvTool::saveRemarksWithUserList(const QVariantMap& relations)
{
    const QVariantMap owner = DBUser().findWithUid(QStringLiteral("1"));
    RelationRemarks::saveRemarksWithUserList(relations, owner.value(QStringLiteral("serverID")).toString(),
                                             owner.value(QStringLiteral("account_name")).toString());
}
