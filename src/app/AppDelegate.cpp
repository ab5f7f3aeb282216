#include "app/AppDelegate.h"

#include "app/ThemeTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/NavigationBarAppearance.h"
#include "platform/kit/StatusBar.h"
#include "ui/AppFont.h"
#include "ui/ImageHelpers.h"

AppDelegate::AppDelegate(QObject* parent) : QObject(parent) {}

AppDelegate* AppDelegate::sharedAppDelegate()
{
    static AppDelegate* instance = new AppDelegate;
    return instance;
}

void AppDelegate::setNavigationTheme()
{
    UserDefaults& defaults = UserDefaults::standard();
    QString name = defaults.stringForKey(ThemeTable::storageKey());
    if (name.isEmpty()) {
        name = ThemeTable::defaultThemeName();
        defaults.setObject(name, ThemeTable::storageKey());
        defaults.synchronize();
    }
    // An unknown name keeps whatever colour is already set.
    if (const auto color = ThemeTable::colorForName(name))
        m_gloablTextColor = *color;

    const QImage barBackground = ImageHelpers::createImageWithColor(m_gloablTextColor);
    StatusBar::setHidden(false, true);
    StatusBar::setStyle(StatusBar::Style::LightContent, true);
    NavigationBarAppearance::setBackgroundImage(barBackground);
    NavigationBarAppearance::setTitleColor(QColor(255, 255, 255));
    if (AppFont::load())
        NavigationBarAppearance::setTitleFont(AppFont::font(18));
}
