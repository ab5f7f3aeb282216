#include "store/RelationRemarks.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/PropertyListFolder.h"

namespace {
const QString kRemarks = QStringLiteral("familyOrFriendRemark");
}

QString RelationRemarks::getRemarkWithUserId(const QVariant& userId, const QString& name)
{
    // Only an absent or null id has no remark: an empty one is read as id 0.
    if (!userId.isValid() || NullMarker::is(userId))
        return name;
    const QVariantMap remarks = PropertyListFolder::documents().readDictionary(kRemarks);
    const QString remark = remarks.value(kRemarks + NumberText::integer(NumberText::intValue(userId))).toString();
    return remark.isEmpty() ? name : remark;
}

void RelationRemarks::updateRemarkWithUserId(const QVariant& userId, const QString& remark)
{
    const PropertyListFolder folder = PropertyListFolder::documents();
    QVariantMap remarks = folder.readDictionary(kRemarks);
    const QString key = kRemarks + NumberText::integer(NumberText::intValue(userId));
    if (remark.isNull())
        remarks.remove(key);
    else
        remarks.insert(key, remark);
    folder.save(kRemarks, QVariant(remarks));
}

void RelationRemarks::saveRemarksWithUserList(const QVariantMap& relations, const QString& ownerServerId,
                                              const QString& ownerName)
{
    QVariantMap remarks;
    const QVariantList groups = relations.value(QStringLiteral("group_names")).toList();
    for (int group = 0; group < 2 && group < groups.size(); ++group) {
        for (const QVariant& item : groups.at(group).toList()) {
            const QVariantMap entry = item.toMap();
            const int flag = NumberText::intValue(entry.value(QStringLiteral("group_flag")));
            if (flag != 1 && flag != 2)
                continue;
            const QString remark = entry.value(QStringLiteral("remark")).toString();
            remarks.insert(kRemarks + NumberText::integer(NumberText::intValue(entry.value(QStringLiteral("user_id")))),
                           remark.isEmpty() ? entry.value(QStringLiteral("account_name")).toString() : remark);
        }
    }
    remarks.insert(kRemarks + ownerServerId, ownerName);
    PropertyListFolder::documents().save(kRemarks, QVariant(remarks));
}

QString RelationRemarks::getRemarksPath()
{
    return PropertyListFolder::documents().filePath(kRemarks);
}
