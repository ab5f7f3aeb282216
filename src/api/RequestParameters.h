#pragma once

#include <QString>
#include <QVariantMap>

// Pieces that the client's endpoint files share when they build a request's parameters.
namespace RequestParameters {

inline const QString sessionKeyName = QStringLiteral("terminal_user_session_key");

inline void copyWhenPresent(const QVariantMap& from, const QString& fromKey, QVariantMap& to, const QString& toKey)
{
    if (from.contains(fromKey))
        to.insert(toKey, from.value(fromKey));
}

} // namespace RequestParameters
