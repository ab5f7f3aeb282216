#include "people/rules/CommonHelpProfile.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"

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

QString textOf(const QVariant& value)
{
    if (!value.isValid() || NullMarker::is(value))
        return QStringLiteral("");
    return NumberText::describe(value);
}

} // namespace CommonHelp
