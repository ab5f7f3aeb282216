// The dev server takes a free port each time it starts, and the run command starts it anew with
// every run of the app, on the same data folder. The account's head image keeps the address the
// server handed out at the sign-in, with that run's port. A later run, against the server on
// another port, still shows the picture: asked of the server where it answers now and drawn on
// the measuring tab, not the placeholder.
#include "AppProcess.h"
#include "DevServerProcess.h"
#include "PreparedHome.h"

#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "app/ApplicationLifeCycle.h"
#include "app/MainViewController.h"
#include "app/SignInScreenFactory.h"
#include "app/TabRootFactory.h"
#include "measure/DetectionViewController.h"
#include "platform/ble/BleBackend.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationController.h"
#include "store/QuenvarUserDefault.h"

#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

const QColor kHeadColour(30, 160, 90);

QByteArray headPicture()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(kHeadColour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

bool isHeadColour(const QImage& image)
{
    if (image.isNull())
        return false;
    const QColor seen = image.pixelColor(image.width() / 2, image.height() / 2);
    return std::abs(seen.red() - kHeadColour.red()) < 12 && std::abs(seen.green() - kHeadColour.green()) < 12
           && std::abs(seen.blue() - kHeadColour.blue()) < 12;
}

int pictureRequests(const QString& serverLog)
{
    return int(serverLog.count(QStringLiteral("GET /files/avatars/")));
}

class HeadImageAfterServerMovedTest : public ::testing::Test
{
public:
    void TearDown() override
    {
        TestUi::dismissAlerts();
        TestUi::settle();
        SignInScreenFactory::setFactory(nullptr);
        TabRootFactory::reset();
        BleBackend::setFactory(nullptr);
        AppHome::setPath(TestEnvironment::homePath());
    }

    // The head image on the measuring tab's bar; null until the tab and its bar are there.
    static ImageView* headOnTheMeasuringTab()
    {
        MainViewController* container = MainViewController::shownContainer();
        auto* measuring = container ? qobject_cast<DetectionViewController*>(container->tabRoot(0)) : nullptr;
        NavigationController* navigation = measuring ? measuring->navigationController() : nullptr;
        if (!navigation || !navigation->navigationBar())
            return nullptr;
        return navigation->navigationBar()->findChild<ImageView*>(QStringLiteral("headPortraitImageView"));
    }

    QTemporaryDir serverData;
    QTemporaryDir home;
    ApplicationLifeCycle lifeCycle;
};

TEST_F(HeadImageAfterServerMovedTest, ALaterRunOnTheServersNewPortShowsTheHeadImage)
{
    ASSERT_TRUE(serverData.isValid() && home.isValid());
    DevServerProcess server(serverData.path());
    ASSERT_TRUE(server.startForTheApp()) << server.log().toStdString();
    const quint16 firstPort = server.port();
    PreparedHome prepared{QStringLiteral("13700137011"), QStringLiteral("pass-2024")};
    prepared.headImage = headPicture();
    prepared.signInOn(home.path());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // The first run, as the run command starts it, shows the picture from the server it signed
    // up on.
    {
        AppProcess firstRun(home.path(), server);
        ASSERT_TRUE(firstRun.start({QStringLiteral("--simulated-scale"), QStringLiteral("KM86S"),
                                    QStringLiteral("--sim-auto-weigh=-1")}))
            << firstRun.report();
        EXPECT_TRUE(QTest::qWaitFor([&] { return pictureRequests(server.log()) > 0; }, 20000))
            << "the first run never asked for the head image\n" << server.log().toStdString() << firstRun.report();
        firstRun.terminate();
        ASSERT_TRUE(firstRun.waitForEnd(20000)) << firstRun.report();
    }

    // The next run's server: the same data folder on another port.
    server.stop();
    ASSERT_TRUE(server.startForTheApp()) << server.log().toStdString();
    ASSERT_NE(server.port(), firstPort);
    const int askedBefore = pictureRequests(server.log());

    // The later run, in this process on the same home.
    AppHome::setPath(home.path());
    ASSERT_TRUE(QuenvarUserDefault::GetCurrentUser().value("avatar").toString().contains(QString::number(firstPort)))
        << "the stored address keeps the first run's port: "
        << QuenvarUserDefault::GetCurrentUser().value("avatar").toString().toStdString();
    AppSettings::set(QStringLiteral("simulated-scale"), QStringLiteral("KM86S"));
    AppSettings::set(QStringLiteral("sim-address"), prepared.scaleAddress);
    ASSERT_TRUE(BleBackend::installFromSettings());
    AppScreens::install();
    lifeCycle.attach();
    ASSERT_TRUE(AppDelegate::sharedAppDelegate()->applicationDidFinishLaunchingWithOptions());

    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            ImageView* head = headOnTheMeasuringTab();
            return head && head->isVisible() && isHeadColour(head->image());
        },
        20000))
        << "the measuring tab shows no head image of the account\n" << server.log().toStdString();
    EXPECT_GT(pictureRequests(server.log()), askedBefore) << "the picture was asked of the server where it answers now";
    if (ImageView* head = headOnTheMeasuringTab())
        TestUi::saveScreenshot(head->window(), QStringLiteral("measuring_head_image_after_server_moved"));
}

} // namespace
