#include "account/FirstLoginRouting.h"

#include "platform/foundation/NumberText.h"
#include "store/QuenvarUserDefault.h"

namespace {
constexpr int kCircleManager = 2;
}

FirstLoginRouting::Decision FirstLoginRouting::decide(const QVariantList& list, const QVariant& serverId,
                                                      bool hasBoundScales, std::optional<int> role)
{
    // A circle manager's account always lands on the manager's home, as the next start would
    // show it, bound scales or not.
    const bool circleManager = role && *role == kCircleManager;
    if (hasBoundScales)
        return {circleManager ? Next::CircleManagerHome : Next::MainScreen, true};

    const int id = NumberText::intValue(serverId);
    bool signedInBefore = false;
    for (const QVariant& entry : list) {
        const QVariantMap fields = entry.toMap();
        if (NumberText::intValue(fields.value(QStringLiteral("user_id"))) != id)
            continue;
        signedInBefore = NumberText::intValue(fields.value(QStringLiteral("loginIn_flag"))) != 0;
        break;
    }

    if (signedInBefore)
        return {circleManager ? Next::CircleManagerHome : Next::MainScreen, false};
    return {circleManager ? Next::CircleManagerHome : Next::BindDevice, true};
}

QVariantMap FirstLoginRouting::entryFor(const QVariant& serverId)
{
    return {{QStringLiteral("user_id"), NumberText::format("%d", NumberText::intValue(serverId))},
            {QStringLiteral("loginIn_flag"), QStringLiteral("1")}};
}

FirstLoginRouting::Next FirstLoginRouting::routeSignedIn(const QVariant& serverId, bool hasBoundScales,
                                                         std::optional<int> role)
{
    const QVariantList list = QuenvarUserDefault::getIsFirstLoginIn();
    const Decision decision = decide(list, serverId, hasBoundScales, role);
    if (decision.appendsEntry)
        saveLoginFlag(list, serverId);
    return decision.next;
}

void FirstLoginRouting::saveLoginFlag(QVariantList list, const QVariant& serverId)
{
    list.append(entryFor(serverId));
    QuenvarUserDefault::saveIsFirstLoginIn(list);
}
