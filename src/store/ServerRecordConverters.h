#pragma once

#include "community/rules/Circle.h"
#include "people/rules/Friend.h"

#include <QString>
#include <QVariantMap>

// Server replies turned into the phone's records. Values keep the type the server sent; missing
// keys take a default or are left out, never stopping a conversion. A null QString type is "no
// type".
namespace QuenvarUserDefault {

// A LocalUserRecord without "usertype" and "username_im".
QVariantMap SetRegisterServerUserToDic(const QVariantMap& reply);
QVariantMap SetLoadServerUserInfoToDic(const QVariantMap& user, const QString& type = QString());
// Type "5": an expert record, "6": a circle record, anything else a LocalUserRecord.
QVariantMap SetUserListToDic(const QVariantMap& entry, const QString& type = QString());
// "my_family", "my_friend", "my_expert", "my_club" of the relation-list reply.
QVariantMap SetBUserToDic(const QVariantMap& reply, const QString& type = QString());
// A friend or a circle of the relation list: what the tables would read from the record that
// SetUserListToDic makes of the entry (type "4" or "6"), without making the record; a download
// brings a thousand of them.
Friend FriendFromList(const QVariantMap& entry);
Circle CircleFromList(const QVariantMap& entry);

} // namespace QuenvarUserDefault
