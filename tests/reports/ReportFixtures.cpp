#include "ReportFixtures.h"

#include "app/AppDelegate.h"
#include "platform/foundation/UserDefaults.h"

void useSkyBlueTheme()
{
    UserDefaults::standard().setObject(QStringLiteral("skyBlue.png"), QStringLiteral("globalThemeColor"));
    AppDelegate::sharedAppDelegate()->setNavigationTheme();
}
