#pragma once

#include <QDateTime>
#include <QString>

// How long ago a community entry was made, for the message lists: "刚刚", minutes, hours, days,
// months or years.
namespace RelativeTimeText {

// `createdAt` as "yyyy-MM-dd HH:mm:ss" in the local zone; an unreadable time gives "".
QString fromCreatedAt(const QString& createdAt, const QDateTime& now);

} // namespace RelativeTimeText
