#include "app/PicturesDecodedAhead.h"
#include "app/WelcomeViewController.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"
#include "store/QuenvarUserDefault.h"
#include "ui/ImageLibrary.h"
#include "ui/StartUpPictures.h"
#include "ui/StartUpPixelFile.h"

#include "support/PaintCounter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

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
        TestEnvironment::SpareHome home;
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
// replaced before its quit by a screen that never painted leaves no list: the next opens on
// another screen and decodes nothing ahead, instead of pictures it will never show. A launch that
// quits on its first screen keeps its list for the next, and so does one behind a passcode, whose
// every launch opens on the passcode screen.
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
        {"signed in before its quit, the new screen never painted", true, false, false},
        {"behind a passcode, past it", true, true, true},
    };
    for (const auto& c : cases) {
        const bool replaced = c.replaced;
        TestEnvironment::SpareHome home;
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

// A screen that asks the picture library for its pictures as it is built and as it paints.
class PictureScreen : public ViewController
{
public:
    PictureScreen(QStringList built, QStringList painted)
        : m_built(std::move(built)), m_painted(std::move(painted)), m_paints(this)
    {
    }
    bool painted() const { return m_paints.paints > 0; }

protected:
    void viewDidLoad() override
    {
        for (const QString& name : std::as_const(m_built))
            ImageLibrary::imageNamed(name);
    }
    void paintEvent(QPaintEvent* event) override
    {
        for (const QString& name : std::as_const(m_painted))
            ImageLibrary::imageNamed(name);
        ViewController::paintEvent(event);
    }

private:
    QStringList m_built;
    QStringList m_painted;
    PaintCounter m_paints;
};

// The turns of the loop up to now have run, the work a paint left for the next turn included.
void runPostedWork()
{
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
}

// A run whose first screen was replaced for good (signed in, signed out) leaves at its quit the
// pictures of the screen that replaced it, the ones it found in the library's cache included: the
// next launch opens on such a screen, takes them from the pixel file and decodes none. From the
// replacement on no list is left, so a run killed before its quit leaves none naming the
// replaced screen; a new screen the quit comes before it painted leaves none either, and behind a
// passcode the first screen's list stays.
TEST(PicturesDecodedAheadTest, AScreenThatReplacedTheFirstLeavesItsPicturesForTheNextLaunch)
{
    const QString own = AppHome::path();
    const QStringList firstList{QStringLiteral("choice_account")};
    struct NewScreen {
        QStringList built;
        QStringList painted;
        bool waitForPaint = true;
    };
    // "choice_account" is the first screen's: the main screen finds it in the library's cache.
    const NewScreen mainScreen{{QStringLiteral("tabbar_my.png"), QStringLiteral("choice_account")},
                               {QStringLiteral("tabbar_server.png")}};
    const NewScreen signInScreen{{QStringLiteral("common_logo.png")}, {}};
    const struct {
        const char* run;
        QList<NewScreen> screens;
        bool passcode;
        std::optional<QStringList> left;  // none: no list
    } cases[] = {
        {"quits on its first screen", {}, false, firstList},
        {"signed in", {mainScreen}, false, QStringList{"tabbar_my.png", "choice_account", "tabbar_server.png"}},
        {"signed in, then out", {mainScreen, signInScreen}, false, QStringList{"common_logo.png"}},
        {"signed in, quit before the main screen painted", {{mainScreen.built, mainScreen.painted, false}}, false,
         std::nullopt},
        {"behind a passcode, past it", {mainScreen}, true, firstList},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        TestEnvironment::SpareHome home;
        AppHome::setPath(home.path());
        if (c.passcode)
            QuenvarUserDefault::SaveServerInfo(QVariantMap{{QStringLiteral("password"), QStringLiteral("1234")}});
        const QString list = home.filePath(QStringLiteral("Caches/startUpPictures"));
        const QString pixels = list + QStringLiteral(".pixels");

        StartUpPictures::startRecording(list, &ImageLibrary::sourceKey);
        Window window;
        auto* first = new PictureScreen(firstList, {});
        window.setRootViewController(first);
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return first->painted(); }, 5000));
        runPostedWork();
        StartUpPictures::finishRecording();
        PicturesDecodedAhead::watchFirstScreen(&window);
        // The first screen's own list, as a launch that decoded its pictures writes it (in this
        // process the library may have them cached already).
        {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(list).path()));
            QFile written(list);
            ASSERT_TRUE(written.open(QIODevice::WriteOnly));
            written.write(firstList.join(u'\n').toUtf8());
        }

        for (const NewScreen& screen : c.screens) {
            auto* next = new PictureScreen(screen.built, screen.painted);
            window.setRootViewController(next);
            EXPECT_EQ(QFile::exists(list), c.passcode) << "a run killed now leaves no list of the replaced screen";
            if (screen.waitForPaint) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return next->painted(); }, 5000));
                runPostedWork();
            }
        }
        PicturesDecodedAhead::quitting();

        const QStringList next = StartUpPictures::startRecording(list, &ImageLibrary::sourceKey);
        EXPECT_EQ(QFile::exists(list), c.left.has_value());
        EXPECT_EQ(next, c.left.value_or(QStringList{}));
        if (c.left && *c.left != firstList) {
            // Nothing runs on a worker here: what the launch takes early comes from the pixel file.
            for (const QString& name : std::as_const(next)) {
                const std::optional<QImage> kept = StartUpPictures::take(name);
                ASSERT_TRUE(kept.has_value()) << name.toStdString() << " taken without decoding";
                EXPECT_EQ(*kept, ImageLibrary::decode(name)) << name.toStdString();
            }
        }
        StartUpPictures::finishRecording();
        AppHome::setPath(own);
    }
}

} // namespace
