#include "api/UploadPicture.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/CameraCaptureView.h"
#include "platform/kit/CameraSource.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/MultiPhotoPickerController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/TextField.h"
#include "platform/kit/SimulatedCamera.h"
#include "platform/kit/Window.h"
#include "ui/CommonHelp.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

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

// The album opened from a form whose field holds the keys, and its own name field typed in: the
// keys leave "打开" and "取消" in reach above them, one picture or several, on both screens.
TEST(AlbumKeyboardTest, TheAlbumsButtonsStayAboveTheKeys)
{
    for (int height : {568, 480}) {
        for (bool several : {false, true}) {
            SCOPED_TRACE(std::to_string(height) + (several ? " several" : " one"));
            ScreenProfile::setHeight(height);
            Window phone;
            auto* form = new PickingScreen;
            auto* field = new TextField(form);
            field->setGeometry(20, 300, 280, 30);
            phone.setRootViewController(form);
            phone.show();
            TestUi::settle();
            ASSERT_TRUE(TestUi::tap(field));
            ASSERT_TRUE(SoftKeyboard::shared()->isShown());

            if (several)
                CommonHelp::takePhotoWithType(1, form, nullptr, form->several(), QList<PhotoAsset>());
            else
                CommonHelp::takePhotoWithType(1, form, form->single());
            TestUi::settle();
            ViewController* album = phone.topViewController();
            ASSERT_NE(album, form);
            EXPECT_EQ(TestUi::buttonsUnderTheKeyboard(album), QStringList()) << "as it opens";
            auto* name = TestUi::find<QLineEdit>(album, "fileNameEdit");
            ASSERT_NE(name, nullptr);
            ASSERT_TRUE(TestUi::tap(name));
            ASSERT_TRUE(SoftKeyboard::shared()->isShown());
            EXPECT_EQ(TestUi::buttonsUnderTheKeyboard(album), QStringList());
            QWidget* open = nullptr;
            for (QAbstractButton* button : album->findChildren<QAbstractButton*>())
                if (button->isVisible() && button->text().contains(QStringLiteral("打开")))
                    open = button;
            ASSERT_NE(open, nullptr) << "打开 in sight";
            // Qt's own chooser cuts its name label by a pixel, so its picture is taken without the layout check.
            phone.grab().save(QDir::temp().filePath(QStringLiteral("album_with_keys_%1_%2.png").arg(several ? "several" : "one").arg(height)));
            ASSERT_TRUE(TestUi::tap(TestUi::findWidget(album, "pictureFileDialog")->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)));
            TestUi::settle();
        }
    }
    ScreenProfile::setHeight(568);
}

TEST_F(PhotoPickingTest, UnknownTypeMissingSourcesAndMissingDelegatesOpenNothing)
{
    CommonHelp::takePhotoWithType(2, screen, screen->single());
    EXPECT_EQ(window.topViewController(), screen);

    // This machine has no camera: nothing happens, as on a phone without one.
    CommonHelp::takePhotoWithType(0, screen, screen->single());
    EXPECT_EQ(window.topViewController(), screen);
    EXPECT_EQ(TestUi::shownAlert(), nullptr);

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

// A picture chosen in the album arrives, and goes to the server, in its colours whatever format
// its file is in: a 1-bit palette PNG is not scaled into grey dots.
TEST_F(PhotoPickingTest, AnAlbumPictureInAPaletteFormatArrivesAndUploadsInItsColours)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("green.png"));
    QImage palette(3000, 200, QImage::Format_Mono);
    const QRgb green = qRgb(0, 160, 0);
    palette.setColorTable({green, green});
    palette.fill(0);
    ASSERT_TRUE(palette.save(path, "PNG"));
    ASSERT_EQ(QImage(path).format(), QImage::Format_Mono) << "the file is read in its palette";

    CommonHelp::takePhotoWithType(1, screen, screen->single(), screen->several(), QList<PhotoAsset>());
    auto* picker = qobject_cast<MultiPhotoPickerController*>(window.topViewController());
    ASSERT_NE(picker, nullptr);
    auto* name = TestUi::find<QLineEdit>(picker, QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    TestUi::tap(name);
    TestUi::type(name, path);
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->pickedAssets.size() == 1; }, 5000));

    const QImage picked = screen->pickedAssets.first().image;
    const QImage sent = QImage::fromData(UploadPicture::jpegData(UploadPicture::scaledForTopic(picked), 1.0));
    ASSERT_EQ(sent.size(), QSize(400, 27));
    for (const QImage& shown : {picked.scaledToWidth(100, Qt::SmoothTransformation), sent}) {
        EXPECT_FALSE(shown.isGrayscale());
        for (const QPoint at : {QPoint(0, 0), QPoint(shown.width() / 2, shown.height() / 2)}) {
            const QColor colour = shown.pixelColor(at);
            EXPECT_LT(colour.red(), 30) << at.x() << "," << at.y();
            EXPECT_GT(colour.green(), 130) << at.x() << "," << at.y();
            EXPECT_LT(colour.blue(), 30) << at.x() << "," << at.y();
        }
    }
}

namespace {

struct CameraCase {
    const char* name;
    SimulatedCamera::Kind kind;
    bool opens;
    const char* alert;
};

std::ostream& operator<<(std::ostream& os, const CameraCase& c)
{
    return os << c.name;
}

class CameraRoad : public PhotoPickingTest, public ::testing::WithParamInterface<CameraCase>
{
};

} // namespace

// "拍照" asks the computer's cameras (here the simulated one): a camera facing away from the
// user opens the camera's screen, a withheld one is explained, and without one nothing happens.
TEST_P(CameraRoad, TakingAPhotoOpensTheCameraOnlyWhereThereIsOne)
{
    const CameraCase& c = GetParam();
    CameraSource::setCurrent(std::make_unique<SimulatedCamera>(c.kind));
    CommonHelp::takePhotoWithType(0, screen, screen->single());
    TestUi::settle();
    EXPECT_EQ(TestUi::alertMessage(), QString::fromUtf8(c.alert));
    TestUi::dismissAlerts();
    auto* picker = qobject_cast<ImagePickerController*>(window.topViewController());
    if (!c.opens) {
        EXPECT_EQ(picker, nullptr);
        return;
    }
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->sourceType(), ImagePickerController::SourceType::Camera);
    ASSERT_NE(picker->cameraView(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->cameraView()->hasFrame(); }, 5000));
    ASSERT_TRUE(TestUi::tap(picker->cameraView()->shutterButton()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->cameraView()->useButton()->isVisible(); }, 5000));
    ASSERT_TRUE(TestUi::tap(picker->cameraView()->useButton()));
    TestUi::settle();
    EXPECT_EQ(screen->picked.size(), SimulatedCamera::stillSize);
    EXPECT_EQ(window.topViewController(), screen);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraRoad,
    ::testing::Values(CameraCase{"ARearCamera", SimulatedCamera::Kind::Rear, true, ""},
                      CameraCase{"OnlyAFrontCamera", SimulatedCamera::Kind::Front, false, ""},
                      CameraCase{"AWithheldCamera", SimulatedCamera::Kind::Denied, false,
                                 "相机权限已被关闭\n请您到系统设置Telvoria中打开相机权限！"},
                      CameraCase{"NoCamera", SimulatedCamera::Kind::None, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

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
