#include "app/PicturesDecodedAhead.h"
#include "app/WelcomeViewController.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"
#include "store/QuenvarUserDefault.h"
#include "ui/StartUpPictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The worker decodes ahead only what the first window shows: the last launch's list when there
// is one, the first welcome page for a new home, and nothing for a home whose screen is chosen
// by preferences no launch has listed pictures for (a home a sign-in or an older version left:
// the welcome picture decoded for it was dropped unused at the first paint).
TEST(PicturesDecodedAheadTest, OnlyWhatTheFirstWindowShowsIsDecodedAhead)
{
    const QString welcome = WelcomeViewController::firstPageImageName();
    const QStringList listed{QStringLiteral("tabbar_my.png"), QStringLiteral("common_logo.png")};
    const struct {
        const char* home;
        QStringList listed;
        bool preferences;
        bool preferencesLink;
        QStringList expected;
    } cases[] = {
        {"new", {}, false, false, {welcome}},
        {"signed in by another run, no list", {}, true, false, {}},
        {"preferences a link (to a missing file)", {}, false, true, {}},
        {"listed, preferences kept", listed, true, false, listed},
        {"listed, no preferences", listed, false, false, listed},
    };
    const QString own = AppHome::path();
    for (const auto& c : cases) {
        QTemporaryDir home;
        AppHome::setPath(home.path());
        if (c.preferences) {
            QFile file(UserDefaults::filePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[General]\nCFBundleShortVersionString=3.1.1\n");
        }
        if (c.preferencesLink)
            ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("gone.ini")), UserDefaults::filePath()));
        EXPECT_EQ(PicturesDecodedAhead::forThisLaunch(c.listed), c.expected) << c.home;
        AppHome::setPath(own);
    }
}

// The list names the pictures of the screen a launch opened on. A launch whose first screen was
// replaced before its quit (signed in from the sign-in screen, signed out, the welcome pages done)
// leaves no list: the next opens on another screen and decodes nothing ahead, instead of pictures
// it will never show. A launch that quits on its first screen keeps its list for the next, and so
// does one behind a passcode, whose every launch opens on the passcode screen.
TEST(PicturesDecodedAheadTest, AFirstScreenReplacedBeforeTheQuitLeavesNoListForTheNextLaunch)
{
    const QString own = AppHome::path();
    const struct {
        const char* launch;
        bool replaced;
        bool passcode;
        bool listKept;
    } cases[] = {
        {"quits on its first screen", false, false, true},
        {"signed in before its quit", true, false, false},
        {"behind a passcode, past it", true, true, true},
    };
    for (const auto& c : cases) {
        const bool replaced = c.replaced;
        QTemporaryDir home;
        AppHome::setPath(home.path());
        QFile preferences(UserDefaults::filePath());
        ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
        preferences.write("[General]\nCFBundleShortVersionString=3.1.1\n");
        preferences.close();
        if (c.passcode) {
            QuenvarUserDefault::SaveServerInfo(QVariantMap{{QStringLiteral("password"), QStringLiteral("1234")}});
            ASSERT_TRUE(QuenvarUserDefault::passcodeExistsInKeychain());
        }
        const QString list = home.filePath(QStringLiteral("startUpPictures"));
        QFile kept(list);
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("signIn_logo.png");
        kept.close();

        ASSERT_EQ(PicturesDecodedAhead::forThisLaunch(StartUpPictures::startRecording(list)),
                  QStringList{QStringLiteral("signIn_logo.png")});
        Window window;
        window.setRootViewController(new ViewController);
        StartUpPictures::take(QStringLiteral("signIn_logo.png"));
        StartUpPictures::finishRecording();
        PicturesDecodedAhead::watchFirstScreen(&window);
        if (replaced)
            window.setRootViewController(new ViewController);
        PicturesDecodedAhead::quitting();

        EXPECT_EQ(QFile::exists(list), c.listKept) << c.launch;
        const QStringList next = PicturesDecodedAhead::forThisLaunch(StartUpPictures::startRecording(list));
        StartUpPictures::finishRecording();
        EXPECT_EQ(next, c.listKept ? QStringList{QStringLiteral("signIn_logo.png")} : QStringList{}) << c.launch;
        AppHome::setPath(own);
    }
}

} // namespace
