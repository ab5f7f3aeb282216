#pragma once

#include <QString>

// The short text of a count on the like, collect and review buttons and in circle headers:
// the placeholder for 0, the count itself below ten thousand, else ten-thousands ("万") with
// one decimal cut (never rounded up), a trailing ".0" dropped.
namespace CountText {
QString countStringWithCount(int count, const QString& placeholder);
}
