#include "store/RelationRemarks.h"

#include "platform/foundation/NumberText.h"
#include "store/PropertyListFolder.h"

namespace {
const QString kRemarks = QStringLiteral("familyOrFriendRemark");
}

QString RelationRemarks::getRemarkWithUserId(const QVariant& userId, const QString& name)
{
    if (!userId.isValid() || userId.toString().isEmpty())
        return name;
    const QVariantMap remarks = PropertyListFolder::documents().readDictionary(kRemarks);
    const QString remark = remarks.value(kRemarks + NumberText::integer(NumberText::intValue(userId))).toString();
    return remark.isEmpty() ? name : remark;
}

void RelationRemarks::updateRemarkWithUserId(const QVariant& userId, const QString& remark)
{
    const PropertyListFolder folder = PropertyListFolder::documents();
    QVariantMap remarks = folder.readDictionary(kRemarks);
    remarks.insert(kRemarks + NumberText::integer(NumberText::intValue(userId)), remark);
    folder.save(kRemarks, QVariant(remarks));
}
