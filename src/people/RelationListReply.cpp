#include "people/RelationListReply.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/DBCircle.h"
#include "store/DBFriend.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "store/ServerRecordConverters.h"
#include "store/StoreTransaction.h"

#include <algorithm>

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
    // Each group is led by its heading entry. The entries are read where they are, without a
    // copy of each one: a list holds a thousand.
    auto forEachEntry = [&list](int group, auto&& read) {
        const QVariantList& entries = *static_cast<const QVariantList*>(list.at(group).constData());
        for (qsizetype i = 1; i < entries.size(); ++i) {
            const QVariant& entry = entries.at(i);
            if (entry.typeId() == QMetaType::QVariantMap)
                read(*static_cast<const QVariantMap*>(entry.constData()));
            else
                read(entry.toMap());
        }
    };
    auto entryCount = [&list](int group) { return std::max<qsizetype>(0, list.at(group).toList().size() - 1); };
    Lists lists;
    forEachEntry(0, [&](const QVariantMap& entry) {
        lists.family.append(QuenvarUserDefault::SetUserListToDic(entry, QStringLiteral("1")));
    });
    lists.friends.reserve(entryCount(1));
    forEachEntry(1, [&](const QVariantMap& entry) { lists.friends.append(QuenvarUserDefault::FriendFromList(entry)); });
    lists.circles.reserve(entryCount(3));
    forEachEntry(3, [&](const QVariantMap& entry) { lists.circles.append(QuenvarUserDefault::CircleFromList(entry)); });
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
