#include "diary/DiaryImages.h"

#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

namespace DiaryImages {

QImage plain(const QString& name)
{
    return ImageLibrary::imageNamed(name);
}

QImage tinted(const QString& name)
{
    return ImageHelpers::imageWithTintColor(plain(name), ThemeColor::gloablTextColor());
}

QImage luminosity(const QString& name)
{
    return ImageHelpers::imageWithLuminosityColor(plain(name), ThemeColor::gloablTextColor());
}

QString moodImageName(int mood)
{
    return QStringLiteral("moodDiary_moodType_%1.png").arg(mood);
}

QString weatherImageName(int weather)
{
    return QStringLiteral("moodDiary_weatherType_%1.png").arg(weather);
}

} // namespace DiaryImages
