#include "platform/kit/AlertView.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/MultiPhotoPickerController.h"
#include "platform/kit/Window.h"
#include "ui/CommonHelp.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <gtest/gtest.h>

namespace {

// The screen keeps its picker roles to itself, as real screens do: only what it hands over
// reaches them.
class PickingScreen : public ViewController, private ImagePickerControllerDelegate, private MultiPhotoPickerDelegate
{
public:
    ImagePickerControllerDelegate* single() { return this; }
    MultiPhotoPickerDelegate* several() { return this; }

private:
    void imagePickerControllerDidFinishPickingImage(ImagePickerController* picker, const QImage& image) override
    {
        picked = image;
        picker->dismissViewController(true);
    }
    void imagePickerControllerDidCancel(ImagePickerController* picker) override
    {
        cancelled = true;
        picker->dismissViewController(true);
    }
    void assetPickerControllerDidFinishPickingAssets(MultiPhotoPickerController*,
                                                     const QList<PhotoAsset>& assets) override
    {
        pickedAssets = assets;
    }

public:
    QImage picked;
    bool cancelled = false;
    QList<PhotoAsset> pickedAssets;
};

class PhotoPickingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = ImagePickerController::deviceCapabilities();
        screen = new PickingScreen;
        window.setRootViewController(screen);
        window.show();
        TestUi::settle();
    }
    void TearDown() override { ImagePickerController::setDeviceCapabilities(saved); }

    ImagePickerController::DeviceCapabilities saved;
    Window window;
    PickingScreen* screen = nullptr;
};

TEST_F(PhotoPickingTest, LibraryPickerReturnsThePictureToTheScreen)
{
    CommonHelp::takePhotoWithType(1, screen, screen->single());
    auto* picker = qobject_cast<ImagePickerController*>(window.topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->sourceType(), ImagePickerController::SourceType::PhotoLibrary);
    EXPECT_EQ(picker->mediaTypes(), QStringList{"public.image"});

    QImage photo(30, 20, QImage::Format_RGB32);
    photo.fill(Qt::green);
    picker->pick(photo);
    TestUi::settle();
    EXPECT_EQ(screen->picked, photo);
    EXPECT_EQ(window.topViewController(), screen);
}

TEST_F(PhotoPickingTest, UnknownTypeMissingSourcesAndMissingDelegatesOpenNothing)
{
    CommonHelp::takePhotoWithType(2, screen, screen->single());
    EXPECT_EQ(window.topViewController(), screen);

    // This machine has no camera: the user is told so.
    CommonHelp::takePhotoWithType(0, screen, screen->single());
    EXPECT_EQ(window.topViewController(), screen);
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->message(), CommonHelp::noCameraText());
    TestUi::dismissAlerts();

    // A picker whose pictures would go nowhere never opens.
    CommonHelp::takePhotoWithType(1, screen, nullptr);
    EXPECT_EQ(window.topViewController(), screen);
    CommonHelp::takePhotoWithType(1, screen, screen->single(), nullptr, QList<PhotoAsset>{});
    EXPECT_EQ(window.topViewController(), screen);

    ImagePickerController::DeviceCapabilities none;
    none.photoLibrary = false;
    ImagePickerController::setDeviceCapabilities(none);
    CommonHelp::takePhotoWithType(1, screen, screen->single());
    EXPECT_EQ(window.topViewController(), screen);
}

TEST_F(PhotoPickingTest, DeniedCameraExplainsWhereToTurnItOn)
{
    ImagePickerController::DeviceCapabilities denied;
    denied.camera = denied.rearCamera = true;
    denied.cameraMediaTypes = {ImagePickerController::mediaTypeImage()};
    denied.cameraAuthorization = ImagePickerController::CameraAuthorization::Denied;
    ImagePickerController::setDeviceCapabilities(denied);

    CommonHelp::takePhotoWithType(0, screen, screen->single());
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->message(), "相机权限已被关闭\n请您到系统设置Telvoria中打开相机权限！");
    EXPECT_EQ(window.topViewController(), screen);

    denied.cameraAuthorization = ImagePickerController::CameraAuthorization::Authorized;
    ImagePickerController::setDeviceCapabilities(denied);
    CommonHelp::takePhotoWithType(0, screen, screen->single());
    auto* picker = qobject_cast<ImagePickerController*>(window.topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->sourceType(), ImagePickerController::SourceType::Camera);
    EXPECT_EQ(picker->modalPresentationStyle(), ImagePickerController::ModalPresentationStyle::OverCurrentContext);
    picker->cancel();
    EXPECT_TRUE(screen->cancelled);
}

TEST_F(PhotoPickingTest, SeveralPhotosStartFromTheSelectionAndStopAtNine)
{
    QList<PhotoAsset> already;
    for (int i = 0; i < 7; ++i)
        already.append({QStringLiteral("/photos/%1.jpg").arg(i), QImage()});
    CommonHelp::takePhotoWithType(1, screen, screen->single(), screen->several(), already);
    auto* picker = qobject_cast<MultiPhotoPickerController*>(window.topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->maximumNumberOfSelection(), 9);
    EXPECT_FALSE(picker->showsToolbarItems());
    EXPECT_TRUE(picker->isShowingAlbum());
    EXPECT_EQ(picker->selectedAssets(), already);

    picker->pick({{"/photos/0.jpg", QImage()}, {"/photos/a.jpg", QImage()}, {"/photos/b.jpg", QImage()},
                  {"/photos/c.jpg", QImage()}});
    TestUi::settle();
    ASSERT_EQ(screen->pickedAssets.size(), 9);
    EXPECT_EQ(screen->pickedAssets.at(7).path, "/photos/a.jpg");
    EXPECT_EQ(screen->pickedAssets.at(8).path, "/photos/b.jpg");
    EXPECT_EQ(window.topViewController(), screen);
}

TEST(CapabilityTest, CameraSupportsOnlyListedMediaTypes)
{
    const auto saved = ImagePickerController::deviceCapabilities();
    EXPECT_TRUE(CommonHelp::isPhotoLibraryAvailable());
    EXPECT_TRUE(CommonHelp::canUserPickPhotosFromPhotoLibrary());
    EXPECT_FALSE(CommonHelp::canUserPickVideosFromPhotoLibrary());
    EXPECT_FALSE(CommonHelp::isCameraAvailable());
    EXPECT_FALSE(CommonHelp::cameraSupportsMedia("", ImagePickerController::SourceType::PhotoLibrary));

    ImagePickerController::DeviceCapabilities front;
    front.camera = front.frontCamera = true;
    front.cameraMediaTypes = {ImagePickerController::mediaTypeImage()};
    ImagePickerController::setDeviceCapabilities(front);
    EXPECT_TRUE(CommonHelp::doesCameraSupportTakingPhotos());
    EXPECT_TRUE(CommonHelp::isFrontCameraAvailable());
    EXPECT_FALSE(CommonHelp::isRearCameraAvailable());
    ImagePickerController::setDeviceCapabilities(saved);
}

} // namespace
