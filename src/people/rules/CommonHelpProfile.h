#pragma once

#include <QString>
#include <QVariantMap>

// Profile helpers of the household's people.
namespace CommonHelp {

// The name a person is shown by: the remark the account gave, else the nick name, else the
// account name.
QString getNickName(const QVariantMap& user);

// A record's value as text: numbers as written, a missing or null value as "".
QString textOf(const QVariant& value);

} // namespace CommonHelp
