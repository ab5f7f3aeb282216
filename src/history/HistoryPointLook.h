#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// How the timeline shows the measurements of the opened day: each point takes the theme colour,
// or the warning colour when its measurement has no body composition (fat rate 5 or less); a
// baby's or a child's points (10 or younger) always take the theme colour. The same rule holds
// when a day is opened and when a point is tapped.
namespace HistoryPointLook {

enum class Tint { Theme, Warning };

// `dayIsYoung`: the selected (or first) measurement of the day is a baby's or a child's.
Tint pointTint(const QStringList& entry, int entryAge, bool dayIsYoung);
bool isYoung(const QStringList& entry, int age);

// The warning colour of the theme ("globalThemeColor" value).
QColor warningColour(const QString& theme);
// The selected point's image for the theme.
QString selectedImage(const QStringList& entry, int age, const QString& theme);

} // namespace HistoryPointLook
