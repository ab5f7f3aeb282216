#include "app/PicturesDecodedAhead.h"

#include "app/WelcomeViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"
#include "store/QuenvarUserDefault.h"
#include "ui/StartUpPictures.h"

#include <QFileInfo>
#include <QPointer>

#include <utility>

namespace {

struct FirstScreen {
    bool watched = false;
    QPointer<const Window> window;
    QPointer<ViewController> root;
};

FirstScreen& firstScreen()
{
    static FirstScreen screen;
    return screen;
}

} // namespace

QStringList PicturesDecodedAhead::forThisLaunch(const QStringList& listed)
{
    if (!listed.isEmpty())
        return listed;
    const QFileInfo preferences(UserDefaults::filePath());
    if (preferences.exists() || preferences.isSymLink())
        return {};
    return {WelcomeViewController::firstPageImageName()};
}

void PicturesDecodedAhead::watchFirstScreen(const Window* window)
{
    FirstScreen& first = firstScreen();
    first.watched = window != nullptr;
    first.window = window;
    first.root = window ? window->rootViewController() : nullptr;
}

void PicturesDecodedAhead::quitting()
{
    FirstScreen& first = firstScreen();
    if (!std::exchange(first.watched, false))
        return;
    // Behind a passcode every launch opens on the passcode screen, whatever follows it.
    if (QuenvarUserDefault::passcodeExistsInKeychain())
        return;
    if (!first.window || !first.root || first.window->rootViewController() != first.root)
        StartUpPictures::forgetList();
}
