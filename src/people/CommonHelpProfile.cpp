#include "people/CommonHelpProfile.h"

namespace CommonHelp {

QString getNickName(const QVariantMap& user)
{
    for (const char* key : {"remark", "nick_name"}) {
        const QString name = user.value(QLatin1String(key)).toString();
        if (!name.isEmpty())
            return name;
    }
    return user.value(QStringLiteral("account_name")).toString();
}

} // namespace CommonHelp
