#include "people/RelationListReply.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/DBCircle.h"
#include "store/DBFriend.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "store/ServerRecordConverters.h"
#include "store/StoreTransaction.h"

namespace {

constexpr int kGroups = 4;

// The remembered list is a property list, which holds no null: a member whose sex the server
// left out would otherwise lose the whole list.
QVariantList storable(const QVariantList& family)
{
    QVariantList kept;
    for (const QVariant& entry : family) {
        QVariantMap member = entry.toMap();
        for (auto it = member.begin(); it != member.end();) {
            if (!it.value().isValid() || NullMarker::is(it.value()))
                it = member.erase(it);
            else
                ++it;
        }
        kept.append(member);
    }
    return kept;
}

} // namespace

std::optional<RelationListReply::Lists> RelationListReply::read(const QVariant& data)
{
    if (data.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant groups = data.toMap().value(QStringLiteral("group_names"));
    if (groups.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = groups.toList();
    if (list.size() < kGroups)
        return std::nullopt;
    for (int g = 0; g < kGroups; ++g) {
        if (list.at(g).typeId() != QMetaType::QVariantList)
            return std::nullopt;
    }
    // Each group is led by its heading entry.
    auto entries = [&list](int group) { return list.at(group).toList().mid(1); };
    Lists lists;
    for (const QVariant& entry : entries(0))
        lists.family.append(QuenvarUserDefault::SetUserListToDic(entry.toMap(), QStringLiteral("1")));
    const QVariantList friends = entries(1);
    lists.friends.reserve(friends.size());
    for (const QVariant& entry : friends)
        lists.friends.append(QuenvarUserDefault::FriendFromList(entry.toMap()));
    const QVariantList circles = entries(3);
    lists.circles.reserve(circles.size());
    for (const QVariant& entry : circles)
        lists.circles.append(QuenvarUserDefault::CircleFromList(entry.toMap()));
    return lists;
}

void RelationListReply::store(const Lists& lists)
{
    QuenvarUserDefault::SaveBUser(storable(lists.family));
    const StoreTransaction batch;
    DBUser users;
    const int ownerId = NumberText::intValue(users.getUserServerID());
    users.deleteUserWithArrayUserId(lists.family);
    for (const QVariant& entry : lists.family) {
        const QVariantMap member = entry.toMap();
        // The owner's own row keeps its session and type whatever a list says of him.
        if (ownerId != 0 && NumberText::intValue(member.value(QStringLiteral("serverID"))) == ownerId)
            continue;
        users.saveUserInfo(member, NumberText::intValue(member.value(QStringLiteral("usertype"))));
    }
    DBFriend().saveFriendList(lists.friends);
    DBCircle().saveCircleList(lists.circles);
}
