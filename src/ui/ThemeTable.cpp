#include "ui/ThemeTable.h"

const QList<ThemeTable::Theme>& ThemeTable::themes()
{
    static const QList<Theme> table = {
        {QStringLiteral("skyBlue.png"), QColor(8, 152, 255), QStringLiteral("IndividuationViewController_blue_sky"),
         QStringLiteral("individuation_skyBlue.png")},
        {QStringLiteral("seaBlue.png"), QColor(0, 107, 175), QStringLiteral("IndividuationViewController_blue_sea"),
         QStringLiteral("individuation_seaBlue.png")},
        {QStringLiteral("charmingRed.png"), QColor(209, 70, 131), QStringLiteral("IndividuationViewController_red"),
         QStringLiteral("individuation_charmingRed.png")},
        {QStringLiteral("energeticOrange.png"), QColor(238, 91, 69), QStringLiteral("IndividuationViewController_orange"),
         QStringLiteral("individuation_energeticOrange.png")},
        {QStringLiteral("emeraldGreen.png"), QColor(32, 165, 88), QStringLiteral("IndividuationViewController_green"),
         QStringLiteral("individuation_emeraldGreen.png")},
        {QStringLiteral("violet.png"), QColor(155, 83, 156), QStringLiteral("IndividuationViewController_purple"),
         QStringLiteral("individuation_violet.png")},
    };
    return table;
}

QString ThemeTable::defaultThemeName()
{
    return QStringLiteral("skyBlue.png");
}

std::optional<QColor> ThemeTable::colorForName(const QString& name)
{
    for (const Theme& theme : themes())
        if (theme.name == name)
            return theme.color;
    return std::nullopt;
}

QString ThemeTable::storageKey()
{
    return QStringLiteral("globalThemeColor");
}
