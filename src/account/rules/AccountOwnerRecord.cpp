#include "account/rules/AccountOwnerRecord.h"

#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"

namespace AccountOwnerRecord {

void save(const QVariantMap& owner)
{
    DBUser().saveUserInfo(owner, 0);
    const std::optional<QVariantMap> row = DBUser().readWithUid(QStringLiteral("1"));
    QuenvarUserDefault::SaveCurrentUser(row && !row->isEmpty() ? *row : owner);
}

} // namespace AccountOwnerRecord
