#include "account/AccountWipe.h"

#include "platform/foundation/UserDefaults.h"
#include "store/SignOutWipe.h"

void AccountWipe::wipeKeepingVersionNotice()
{
    const QString key = QStringLiteral("appNotToNewestVersion");
    UserDefaults& defaults = UserDefaults::standard();
    const bool notice = defaults.boolForKey(key);
    QuenvarUserDefault::ClearAll();
    if (notice) {
        defaults.setBool(true, key);
        defaults.synchronize();
    }
}
