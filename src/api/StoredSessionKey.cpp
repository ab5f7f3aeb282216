#include "api/StoredSessionKey.h"

#include "api/PublicParameters.h"

QVariantMap& StoredSessionKey::writeInto(QVariantMap& params)
{
    const QString key = PublicParameters::sessionKey();
    if (key.isNull())
        params.remove(QStringLiteral("terminal_user_session_key"));
    else
        params.insert(QStringLiteral("terminal_user_session_key"), key);
    return params;
}
