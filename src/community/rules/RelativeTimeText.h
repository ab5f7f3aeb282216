#pragma once

#include <QDateTime>
#include <QString>

// How long ago a "yyyy-MM-dd HH:mm:ss" stamp (the phone's time zone) was, as the community
// writes it: "刚刚", minutes, hours, days, then calendar months and years. Posts cut the
// minutes, hours and days to whole numbers; the shared tool rounds them.
namespace RelativeTimeText {

enum class Rounding { Truncate, Round };

// An empty text for a stamp that does not parse.
QString text(const QString& stamp, const QDateTime& now, Rounding rounding);
// The same against the app's clock.
QString text(const QString& stamp, Rounding rounding);

} // namespace RelativeTimeText
