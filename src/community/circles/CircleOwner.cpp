#include "community/circles/CircleOwner.h"

#include "platform/foundation/NumberText.h"
#include "store/DBUser.h"

namespace CircleOwner {

QString serverId()
{
    return DBUser().getUserServerID();
}

int roleType()
{
    return NumberText::intValue(DBUser().findWithUid(QStringLiteral("1")).value(QStringLiteral("role_type")));
}

} // namespace CircleOwner
