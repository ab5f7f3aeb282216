#include "history/HistoryPointLook.h"

#include "platform/foundation/NumberText.h"

namespace HistoryPointLook {

namespace {

bool pinkWarningTheme(const QString& theme)
{
    return theme == QLatin1String("emeraldGreen.png") || theme == QLatin1String("skyBlue.png")
           || theme == QLatin1String("seaBlue.png") || theme == QLatin1String("violet.png");
}

bool hasComposition(const QStringList& entry)
{
    return NumberText::floatValue(entry.value(6)) > 5.0f;
}

} // namespace

bool isYoung(const QStringList& entry, int age)
{
    return NumberText::intValue(entry.value(16)) == 1 || age <= 10;
}

Tint pointTint(const QStringList& entry, int entryAge, bool dayIsYoung)
{
    if (dayIsYoung || entryAge <= 10 || hasComposition(entry))
        return Tint::Theme;
    return Tint::Warning;
}

QColor warningColour(const QString& theme)
{
    return pinkWarningTheme(theme) ? QColor(209, 70, 131) : QColor(8, 152, 255);
}

QString selectedImage(const QStringList& entry, int age, const QString& theme)
{
    if (hasComposition(entry) || isYoung(entry, age))
        return QStringLiteral("history_selectedpoint_") + theme;
    return pinkWarningTheme(theme) ? QStringLiteral("history_selectedpoint_charmingRed.png")
                                   : QStringLiteral("history_selectedpoint_skyBlue.png");
}

} // namespace HistoryPointLook
