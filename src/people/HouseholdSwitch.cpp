#include "people/HouseholdSwitch.h"

#include "people/rules/CommonHelpProfile.h"
#include "platform/foundation/NumberText.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"

void HouseholdSwitch::endVisitorMode()
{
    QuenvarUserDefault::SaveVistorUser(std::nullopt);
    QuenvarUserDefault::SaveVistorData(std::nullopt);
}

bool HouseholdSwitch::makeCurrentByLocalId(const QString& localId)
{
    const QVariantMap record = DBUser().findWithUid(localId);
    if (CommonHelp::textOf(record.value(QStringLiteral("id"))) != localId || localId.isEmpty())
        return false;
    QuenvarUserDefault::SaveCurrentUser(record);
    return true;
}

bool HouseholdSwitch::makeCurrentByServerId(const QString& serverId)
{
    DBUser users;
    if (serverId.isEmpty() || !users.checkRepeatabilityForServerid(serverId))
        return false;
    const QVariantMap record = users.findWithServerId(serverId);
    QuenvarUserDefault::SaveCurrentUser(record);
    endVisitorMode();
    return true;
}
