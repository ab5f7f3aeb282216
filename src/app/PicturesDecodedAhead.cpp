#include "app/PicturesDecodedAhead.h"

#include "app/WelcomeViewController.h"
#include "platform/foundation/UserDefaults.h"

#include <QFileInfo>

QStringList PicturesDecodedAhead::forThisLaunch(const QStringList& listed)
{
    if (!listed.isEmpty())
        return listed;
    const QFileInfo preferences(UserDefaults::filePath());
    if (preferences.exists() || preferences.isSymLink())
        return {};
    return {WelcomeViewController::firstPageImageName()};
}
