#include "account/AccountWipe.h"

#include "platform/foundation/UserDefaults.h"
#include "store/SignOutWipe.h"

void AccountWipe::wipeKeepingVersionNotice()
{
    wipe(false);
}

void AccountWipe::wipeOnSignInScreenLoad()
{
    wipe(true);
}

void AccountWipe::wipe(bool keepBluetoothFlag)
{
    // Kept in place rather than written back, so a wipe that finds nothing else writes nothing.
    QStringList kept;
    if (UserDefaults::standard().boolForKey(QStringLiteral("appNotToNewestVersion")))
        kept << QStringLiteral("appNotToNewestVersion");
    if (keepBluetoothFlag)
        kept << QStringLiteral("Default_OpenYourBLE");
    QuenvarUserDefault::ClearAll(kept);
}
