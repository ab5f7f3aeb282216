#include "app/PicturesDecodedAhead.h"
#include "app/WelcomeViewController.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/UserDefaults.h"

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

} // namespace
