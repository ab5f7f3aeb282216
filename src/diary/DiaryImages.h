#pragma once

#include <QImage>
#include <QString>

// The diary's pictures, as they are or coloured with the theme.
namespace DiaryImages {

QImage plain(const QString& name);
// The picture's shape filled with the theme colour.
QImage tinted(const QString& name);
// The theme colour with the picture's brightness.
QImage luminosity(const QString& name);

QString moodImageName(int mood);
QString weatherImageName(int weather);

} // namespace DiaryImages
