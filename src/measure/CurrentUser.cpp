#include "measure/CurrentUser.h"

#include "platform/foundation/NumberText.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"

namespace {

// The row id a record names, or a null QString.
QString rowIdOf(const QVariantMap& record)
{
    const QVariant id = record.value(QStringLiteral("id"));
    if (!id.isValid() || QuenvarDB::isDBNull(id))
        return QString();
    const QString text = NumberText::describe(id);
    return text.isEmpty() ? QString() : text;
}

} // namespace

QVariantMap CurrentUser::getCurrentUserInfo()
{
    if (QuenvarUserDefault::IsVistorInfo())
        return QuenvarUserDefault::GetVistorUser();
    return QuenvarUserDefault::GetCurrentUser();
}

QString CurrentUser::getUserID()
{
    const QVariantMap user = QuenvarUserDefault::GetCurrentUser();
    const QString id = rowIdOf(user);
    if (!id.isNull())
        return id;
    const QString nickName = user.value(QStringLiteral("nick_name")).toString();
    if (nickName.isEmpty())
        return QString();
    return rowIdOf(DBUser().findWithNickName(nickName));
}

bool CurrentUser::isShownUser(const QVariantMap& user)
{
    return NumberText::intValue(user.value(QStringLiteral("serverID")))
           == NumberText::intValue(getCurrentUserInfo().value(QStringLiteral("serverID")));
}
