// A run that signs in or out leaves for the next start the start-up pictures of the screen it
// went on to: the app in this process runs as the program's start wires it (src/main.cpp), then
// the real program starts on the same home and finds the list it would have written itself.
#include "AppProcess.h"
#include "PreparedHome.h"
#include "SignInFormFilling.h"
#include "SignedInAppRoad.h"

#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "app/MainViewController.h"
#include "app/PicturesDecodedAhead.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Window.h"
#include "ui/ImageLibrary.h"
#include "ui/StartUpPictures.h"

#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <optional>

namespace {

const QString kPhone = QStringLiteral("13500135000");
const QString kPassword = QStringLiteral("pass-9753");
const QString kScaleAddress = QStringLiteral("C8:FD:19:A1:B2:C3");

struct ListFile {
    QByteArray names;
    ino_t inode = 0;
    bool operator==(const ListFile& other) const { return names == other.names && inode == other.inode; }
};

// The list as it is on the disk: a list written again is another file.
std::optional<ListFile> listOnDisk()
{
    const QString path = AppHome::filePath(QStringLiteral("Caches/startUpPictures"));
    QFile file(path);
    struct stat status {};
    if (!file.open(QIODevice::ReadOnly) || stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return ListFile{file.readAll(), status.st_ino};
}

} // namespace

class StartUpPicturesAcrossRunsTest : public SignedInAppRoad
{
protected:
    // A phone whose scale link has found Bluetooth on before, as every run after the first one
    // on it: the measuring tab shows its Bluetooth-off sign from the start only while none has
    // (the run that finds it on hides the sign, and the next start never shows it).
    static void bluetoothFoundOnBefore()
    {
        UserDefaults& defaults = UserDefaults::standard();
        defaults.setBool(true, QStringLiteral("Default_OpenYourBLE"));
        defaults.synchronize();
    }

    // The start as the program makes it: the last run's list read, the screens built, the first
    // window painted, its pictures listed and its screen followed from then on.
    void startAsTheProgram(const std::function<bool()>& firstScreenShown)
    {
        StartUpPictures::startRecording(AppHome::filePath(QStringLiteral("Caches/startUpPictures")),
                                        &ImageLibrary::sourceKey);
        AppScreens::install();
        ASSERT_TRUE(AppDelegate::sharedAppDelegate()->applicationDidFinishLaunchingWithOptions());
        ASSERT_TRUE(waitUntil(firstScreenShown));
        TestUi::settle();
        StartUpPictures::finishRecording();
        PicturesDecodedAhead::watchFirstScreen(AppDelegate::sharedAppDelegate()->window());
    }

    // The program started on the same home to its first window: it lists what it loaded before
    // that window and writes the list again only when it differs from the one it found.
    void nextStartFindsItsOwnList()
    {
        const std::optional<ListFile> left = listOnDisk();
        ASSERT_TRUE(left.has_value()) << "the run left no list";
        AppProcess next(TestEnvironment::homePath(), *server);
        ASSERT_TRUE(next.start({QStringLiteral("--simulated-scale"), QStringLiteral("KM86S"), QStringLiteral("--sim-address"),
                                kScaleAddress, QStringLiteral("--sim-auto-weigh"), QStringLiteral("-1"),
                                QStringLiteral("--quit-at-first-window")}))
            << next.report();
        ASSERT_TRUE(next.waitForEnd(60000)) << next.report();
        ASSERT_TRUE(next.endedWell()) << next.report();
        const std::optional<ListFile> after = listOnDisk();
        ASSERT_TRUE(after.has_value());
        EXPECT_TRUE(*after == *left) << "the run left:\n"
                                     << left->names.toStdString() << "\nthe next start loaded:\n"
                                     << after->names.toStdString();
    }
};

TEST_F(StartUpPicturesAcrossRunsTest, ASignInLeavesTheMainTabsPicturesForTheNextStart)
{
    startServer();
    PreparedHome{kPhone, kPassword, kScaleAddress}.signInOn(TestEnvironment::homePath(), true);
    bluetoothFoundOnBefore();
    useIdleSimulatedScale();
    startAsTheProgram([] { return TestUi::findWidget(nullptr, "loginBtn") != nullptr; });
    signInOnTheScreen(kPhone, kPassword);
    ASSERT_TRUE(waitUntil([] { return MainViewController::shownContainer() != nullptr; }));
    TestUi::settle();
    PicturesDecodedAhead::quitting();
    nextStartFindsItsOwnList();
}

TEST_F(StartUpPicturesAcrossRunsTest, ASignOutLeavesTheSignInScreensPicturesForTheNextStart)
{
    startServer();
    PreparedHome{kPhone, kPassword, kScaleAddress}.signInOn(TestEnvironment::homePath());
    bluetoothFoundOnBefore();
    useIdleSimulatedScale();
    startAsTheProgram([] { return MainViewController::shownContainer() != nullptr; });
    signOut();
    PicturesDecodedAhead::quitting();
    nextStartFindsItsOwnList();
}
