// The camera's screen with the simulated camera: the viewfinder shows the camera's pictures, the
// shutter takes a still to use or take again, and a screen without a camera says why; on both
// screen heights. The setting that chooses the simulated camera, and the computer's cameras
// through the media module.
#include "platform/foundation/AppSettings.h"
#include "platform/kit/Button.h"
#include "platform/kit/CameraCaptureView.h"
#include "platform/kit/CameraSource.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/MediaDevices.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SimulatedCamera.h"
#include "platform/kit/Window.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PhotoTaker : public ViewController, public ImagePickerControllerDelegate
{
public:
    void imagePickerControllerDidFinishPickingImage(ImagePickerController* picker, const QImage& image) override
    {
        photos.append(image);
        picker->dismissViewController(false);
    }
    void imagePickerControllerDidCancel(ImagePickerController* picker) override
    {
        ++cancels;
        picker->dismissViewController(false);
    }

    QList<QImage> photos;
    int cancels = 0;
};

class CameraCaptureTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ScreenProfile::setHeight(GetParam());
        window = std::make_unique<Window>();
        taker = new PhotoTaker;
        window->setRootViewController(taker);
        window->show();
        TestUi::settle();
    }
    void TearDown() override
    {
        window.reset();
        TestUi::settle();
        ScreenProfile::setHeight(568);
    }

    CameraCaptureView* openCamera(SimulatedCamera::Kind kind)
    {
        CameraSource::setCurrent(std::make_unique<SimulatedCamera>(kind));
        auto* picker = new ImagePickerController;
        picker->setSourceType(ImagePickerController::SourceType::Camera);
        picker->setDelegate(taker);
        taker->presentViewController(picker, false);
        TestUi::settle();
        return picker->cameraView();
    }

    QString picture(const char* name) const { return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(GetParam()); }

    // Where the camera's picture shows on screen: what is not black above the shutter's bar.
    static QRect shownPicture(CameraCaptureView* camera)
    {
        const QImage screen = camera->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QRect shown;
        for (int y = 0; y < camera->shutterButton()->y(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if (qGray(screen.pixel(x, y)) > 24)
                    shown |= QRect(x, y, 1, 1);
        return shown;
    }

    std::unique_ptr<Window> window;
    PhotoTaker* taker = nullptr;
};

} // namespace

TEST_P(CameraCaptureTest, TheShutterTakesAStillThatIsTakenAgainOrUsedWhole)
{
    CameraCaptureView* camera = openCamera(SimulatedCamera::Kind::Rear);
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera->hasFrame(); }, 5000)) << "the viewfinder shows the camera";
    EXPECT_EQ(camera->geometry(), window->rect());
    EXPECT_TRUE(camera->failure().isEmpty());
    TestUi::saveScreenshot(window.get(), picture("camera_viewfinder"));

    ASSERT_TRUE(TestUi::tap(camera->shutterButton()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !camera->still().isNull(); }, 5000));
    EXPECT_TRUE(camera->useButton()->isVisible());
    EXPECT_TRUE(camera->retakeButton()->isVisible());
    EXPECT_FALSE(camera->shutterButton()->isVisible());
    TestUi::saveScreenshot(window.get(), picture("camera_still"));
    const QImage first = camera->still();

    // Taken again: the viewfinder comes back, and the next still is a later moment.
    ASSERT_TRUE(TestUi::tap(camera->retakeButton()));
    EXPECT_TRUE(camera->still().isNull());
    ASSERT_TRUE(camera->shutterButton()->isVisible());
    QTest::qWait(100);
    ASSERT_TRUE(TestUi::tap(camera->shutterButton()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !camera->still().isNull(); }, 5000));
    EXPECT_NE(camera->still(), first);
    const QImage kept = camera->still();
    ASSERT_TRUE(TestUi::tap(camera->useButton()));
    TestUi::settle();

    ASSERT_EQ(taker->photos.size(), 1);
    EXPECT_EQ(taker->photos.first(), kept) << "the photo as taken, whole: the screens scale and crop it";
    EXPECT_EQ(taker->photos.first().size(), SimulatedCamera::stillSize);
    EXPECT_EQ(window->topViewController(), taker);
}

TEST_P(CameraCaptureTest, WithoutACameraTheScreenSaysWhyAndOffersOnlyCancel)
{
    CameraCaptureView* camera = openCamera(SimulatedCamera::Kind::None);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->failure(), QStringLiteral("没有可用的相机"));
    EXPECT_FALSE(camera->shutterButton()->isVisible());
    EXPECT_TRUE(camera->cancelButton()->isVisible());
    TestUi::saveScreenshot(window.get(), picture("camera_none"));
    ASSERT_TRUE(TestUi::tap(camera->cancelButton()));
    TestUi::settle();
    EXPECT_EQ(taker->cancels, 1);
    EXPECT_TRUE(taker->photos.isEmpty());
    EXPECT_EQ(window->topViewController(), taker);
}

// The still is the moment the viewfinder showed, where it showed it: the picture does not jump
// at the shutter, and all of the photo that will be used is in sight before.
TEST_P(CameraCaptureTest, TheStillShowsWhereTheViewfinderShowedThePicture)
{
    CameraCaptureView* camera = openCamera(SimulatedCamera::Kind::Rear);
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera->hasFrame(); }, 5000));
    const QRect viewfinder = shownPicture(camera);
    ASSERT_FALSE(viewfinder.isEmpty());
    ASSERT_TRUE(TestUi::tap(camera->shutterButton()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !camera->still().isNull(); }, 5000));
    const QRect still = shownPicture(camera);
    EXPECT_EQ(still, viewfinder);
    const QSizeF photo = SimulatedCamera::stillSize;
    EXPECT_NEAR(double(still.width()) / still.height(), photo.width() / photo.height(), 0.01) << "the photo whole";
}

INSTANTIATE_TEST_SUITE_P(Heights, CameraCaptureTest, ::testing::Values(568, 480),
                         [](const auto& info) { return std::to_string(info.param); });

namespace {

struct SettingCase {
    const char* setting;
    CameraAvailability expected;
};

} // namespace

// The option the README names chooses the simulated camera, as app.sh passes it.
TEST(CameraSourceTest, TheSimCameraSettingChoosesTheSimulatedCamera)
{
    const SettingCase cases[] = {
        {"rear", {true, false, true, false}},
        {"front", {false, true, true, false}},
        {"denied", {true, false, true, true}},
        {"none", {false, false, false, false}},
    };
    for (const SettingCase& c : cases) {
        AppSettings::set(QStringLiteral("sim-camera"), QLatin1String(c.setting));
        CameraSource::setCurrent(nullptr);
        const CameraAvailability seen = CameraSource::current().availability();
        EXPECT_EQ(seen.rear, c.expected.rear) << c.setting;
        EXPECT_EQ(seen.front, c.expected.front) << c.setting;
        EXPECT_EQ(seen.stills, c.expected.stills) << c.setting;
        EXPECT_EQ(seen.denied, c.expected.denied) << c.setting;
        QString reason;
        EXPECT_EQ(CameraSource::current().open(&reason) != nullptr, (c.expected.rear || c.expected.front) && !c.expected.denied)
            << c.setting;
    }
    AppSettings::set(QStringLiteral("sim-camera"), QString());
}

// The computer's cameras through the media module: a feed opens only where a camera is listed,
// and then shows pictures or says why not; without one the reason is given.
TEST(CameraModuleTest, TheComputersCamerasOpenOnlyWhereOneIsListed)
{
    QString loadFailure;
    MediaDevices* devices = MediaDevices::load(&loadFailure);
    ASSERT_TRUE(devices) << loadFailure.toStdString();
    const CameraAvailability cameras = devices->cameraAvailability();
    QString reason;
    std::unique_ptr<CameraFeed> feed(devices->openCamera(&reason));
    if (!cameras.rear && !cameras.front) {
        EXPECT_FALSE(feed);
        EXPECT_EQ(reason, QStringLiteral("没有可用的相机"));
        return;
    }
    if (cameras.denied) {
        EXPECT_FALSE(feed);
        EXPECT_EQ(reason, QStringLiteral("相机权限已被关闭"));
        return;
    }
    ASSERT_TRUE(feed) << reason.toStdString();
    bool framed = false;
    QString failure;
    feed->start({[&](const QImage& frame) { framed = framed || !frame.isNull(); }, {},
                 [&](const QString& why) { failure = why; }});
    EXPECT_TRUE(QTest::qWaitFor([&] { return framed || !failure.isEmpty(); }, 10000));
}
