#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The app's six colour themes. The stored theme name is the key everything switches on; the
// personalisation page lists the themes in this order.
class ThemeTable
{
public:
    struct Theme {
        QString name;      // as stored under "globalThemeColor"
        QColor color;
        QString titleKey;  // the personalisation page's row title
        QString rowImage;  // the personalisation page's row picture
    };

    static const QList<Theme>& themes();
    static QString defaultThemeName();  // "skyBlue.png"
    // Exact match: case and the ".png" ending count.
    static std::optional<QColor> colorForName(const QString& name);

    static QString storageKey();  // "globalThemeColor"
};
