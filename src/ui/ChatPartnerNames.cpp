#include "ui/ChatPartnerNames.h"

#include "people/rules/Friend.h"
#include "store/DBCircle.h"
#include "store/DBFriend.h"
#include "store/DBUser.h"

namespace ChatPartnerNames {

QString shownName(const QString& chatAccount)
{
    if (chatAccount.isEmpty())
        return chatAccount;
    for (const Friend& person : DBFriend().getAllFriends()) {
        const QString name = person.remark().isEmpty() ? person.accountName() : person.remark();
        if (person.usernameIm() == chatAccount && !name.isEmpty())
            return name;
    }
    for (const QVariant& row : DBUser().getAllUsers()) {
        const QVariantMap person = row.toMap();
        const QString name = person.value(QStringLiteral("nick_name")).toString();
        if (person.value(QStringLiteral("username_im")).toString() == chatAccount && !name.isEmpty())
            return name;
    }
    for (const Circle& circle : DBCircle().getAllCircles()) {
        if (circle.usernameIm() == chatAccount && !circle.clubName().isEmpty())
            return circle.clubName();
    }
    return chatAccount;
}

} // namespace ChatPartnerNames
