#include "ProfileScreenFixture.h"

#include "api/HeadImageFile.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/CameraCaptureView.h"
#include "platform/kit/CameraSource.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/SimulatedCamera.h"
#include "platform/kit/StatusBar.h"
#include "profile/UserInfoViewController.h"
#include "store/QuenvarDB.h"
#include "ui/HeadImageCropper.h"
#include "ui/HeadImageRoad.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A tall photo in three bands, red over green over blue, larger than the screen so that it is
// scaled down (to 320 x 480) before it reaches the cropper.
QImage bandedPhoto()
{
    QImage photo(640, 960, QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.fillRect(0, 0, 640, 320, Qt::red);
    painter.fillRect(0, 320, 640, 320, Qt::green);
    painter.fillRect(0, 640, 640, 320, Qt::blue);
    return photo;
}

bool near(QRgb pixel, QColor expected)
{
    return std::abs(qRed(pixel) - expected.red()) < 60 && std::abs(qGreen(pixel) - expected.green()) < 60
           && std::abs(qBlue(pixel) - expected.blue()) < 60;
}

// What the user sees in the round head image at a point of its 65-point square.
QRgb seenAt(ImageView* view, const QPoint& point)
{
    return view->grab().toImage().pixel(point);
}

class HeadImageRoadTest : public ProfileScreenFixture
{
protected:
    void SetUp() override
    {
        savedCapabilities = ImagePickerController::deviceCapabilities();
        QuenvarDB().createDataBase();
        StatusBar::setStyle(StatusBar::Style::Default);
        StatusBar::setHidden(false);
    }

    void TearDown() override
    {
        ProfileScreenFixture::TearDown();
        ImagePickerController::setDeviceCapabilities(savedCapabilities);
        StatusBar::setStyle(StatusBar::Style::Default);
        StatusBar::setHidden(false);
    }

    UserInfoViewController* openForm(int screenHeight)
    {
        openWindow(screenHeight);
        auto* form = new UserInfoViewController(QStringLiteral("添加本地家人"), true, {});
        push(form);
        return form;
    }

    // The computer has a camera: the simulated one.
    void withCamera() { CameraSource::setCurrent(std::make_unique<SimulatedCamera>(SimulatedCamera::Kind::Rear)); }

    // Taps the head image and chooses a line of the sheet; the picker it opens, if any.
    ImagePickerController* chooseFromSheet(UserInfoViewController* form, int line)
    {
        EXPECT_TRUE(TestUi::tap(TestUi::find(form, "headImageButton")));
        AlertView* sheet = TestUi::shownAlert();
        EXPECT_TRUE(sheet);
        if (!sheet)
            return nullptr;
        // "删除头像" only while there is a head picture to delete.
        EXPECT_EQ(sheet->buttonTitles(), form->headImageRoad()->hasPicture()
                                             ? QStringList({"拍照", "从相册中选取", "删除头像", "取消"})
                                             : QStringList({"拍照", "从相册中选取", "取消"}));
        TestUi::answerAlert(line);
        TestUi::settle();
        return qobject_cast<ImagePickerController*>(window->topViewController());
    }

    // The album is a file picker here: the user types where the photo lies and confirms.
    void pickFileInAlbum(ImagePickerController* picker, const QString& path)
    {
        auto* name = picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->clear();
        TestUi::type(name, path);
        QTest::keyClick(name, Qt::Key_Return);
        TestUi::settle();
    }

    HeadImageCropper* shownCropper()
    {
        HeadImageCropper* cropper = nullptr;
        if (!QTest::qWaitFor([&] { return (cropper = qobject_cast<HeadImageCropper*>(window->topViewController())); },
                             20000))
            ADD_FAILURE() << "no cropper came up";
        return cropper;
    }

    ImagePickerController::DeviceCapabilities savedCapabilities;
    QTemporaryDir photos;
};

TEST_F(HeadImageRoadTest, AlbumPhotoMovedInTheCropperBecomesTheHeadImageAndTheUploadFile)
{
    const QString photoPath = photos.filePath(QStringLiteral("holiday.png"));
    ASSERT_TRUE(bandedPhoto().save(photoPath));
    UserInfoViewController* form = openForm(568);
    ImageView* head = form->headImageView();
    const QImage placeholder = head->image();
    EXPECT_EQ(form->avatarHave(), QString("0"));
    EXPECT_FALSE(HeadImageFile::exists());

    ImagePickerController* album = chooseFromSheet(form, 1);
    ASSERT_TRUE(album);
    EXPECT_EQ(album->sourceType(), ImagePickerController::SourceType::PhotoLibrary);
    pickFileInAlbum(album, photoPath);

    HeadImageCropper* cropper = shownCropper();
    ASSERT_TRUE(cropper);
    EXPECT_EQ(cropper->imageFrame(), QRectF(0, 0, 320, 480)) << "scaled to the screen's width, centred on the square";
    // A finger pulls the photo down as far as it goes: its top settles on the square's top.
    QPointingDevice* screen = QTest::createTouchDevice();
    QTest::touchEvent(cropper, screen).press(0, QPoint(160, 150), cropper);
    for (int y = 170; y <= 330; y += 20)
        QTest::touchEvent(cropper, screen).move(0, QPoint(160, y), cropper);
    QTest::touchEvent(cropper, screen).release(0, QPoint(160, 330), cropper);
    TestUi::settle();
    EXPECT_EQ(cropper->imageFrame(), QRectF(0, 80, 320, 480));
    // Two fingers spread: the picture grows with them and springs back when they lift.
    QTest::touchEvent(cropper, screen).press(0, QPoint(130, 240), cropper).press(1, QPoint(190, 240), cropper);
    QTest::touchEvent(cropper, screen).move(0, QPoint(100, 240), cropper).move(1, QPoint(220, 240), cropper);
    EXPECT_NEAR(cropper->imageFrame().width(), 640, 1) << "twice as far apart, twice as wide";
    QTest::touchEvent(cropper, screen).release(0, QPoint(100, 240), cropper).release(1, QPoint(220, 240), cropper);
    TestUi::settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cropper->imageFrame() == QRectF(0, 80, 320, 480); }, 20000));
    TestUi::saveScreenshot(window.get(), "profile_head_image_cropper_568");

    // A finger's tap on the confirm button.
    ASSERT_TRUE(TestUi::isTappable(cropper->confirmButton()));
    const QPoint confirm = cropper->confirmButton()->geometry().center();
    QTest::touchEvent(cropper, screen).press(0, confirm, cropper);
    QTest::touchEvent(cropper, screen).release(0, confirm, cropper);
    TestUi::settle();
    EXPECT_EQ(window->topViewController(), navigation.data()) << "the form dismissed the cropper";
    EXPECT_FALSE(StatusBar::isHidden());
    EXPECT_EQ(StatusBar::style(), StatusBar::Style::LightContent) << "light texts over the form's bar again";

    // The head image shows what lay in the square: the red top half and the green below it.
    EXPECT_NE(head->image(), placeholder);
    EXPECT_EQ(head->image().size(), QSize(320, 320));
    EXPECT_TRUE(near(seenAt(head, QPoint(32, 16)), Qt::red));
    EXPECT_TRUE(near(seenAt(head, QPoint(32, 50)), Qt::green));
    TestUi::saveScreenshot(window.get(), "profile_form_new_head_image_568");

    EXPECT_EQ(form->avatarHave(), QString("1"));
    ASSERT_TRUE(HeadImageFile::exists());
    QImageReader reader(HeadImageFile::path());
    EXPECT_EQ(reader.format(), "png") << "PNG bytes in spite of the name";
    const QImage stored = reader.read();
    EXPECT_EQ(stored.size(), QSize(320, 320));
    EXPECT_TRUE(near(stored.pixel(160, 100), Qt::red));
    EXPECT_TRUE(near(stored.pixel(160, 250), Qt::green));
    EXPECT_EQ(QFile::permissions(HeadImageFile::path()) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner)
        << "only the user may read the picture";
}

// "拍照" on the form opens the camera's screen; the photo taken goes through the cropper into the
// head image, as an album photo does.
TEST_F(HeadImageRoadTest, APhotoTakenWithTheCameraIsCroppedIntoTheHeadImage)
{
    withCamera();
    UserInfoViewController* form = openForm(568);
    ImagePickerController* picker = chooseFromSheet(form, 0);
    ASSERT_TRUE(picker);
    CameraCaptureView* camera = picker->cameraView();
    ASSERT_TRUE(camera);
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera->hasFrame(); }, 5000));
    ASSERT_TRUE(TestUi::tap(camera->shutterButton()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera->useButton()->isVisible(); }, 5000));
    ASSERT_TRUE(TestUi::tap(camera->useButton()));
    HeadImageCropper* cropper = shownCropper();
    ASSERT_TRUE(cropper);
    ASSERT_TRUE(TestUi::tap(cropper->confirmButton()));
    TestUi::settle();
    EXPECT_EQ(form->avatarHave(), QString("1"));
    EXPECT_FALSE(form->headImageView()->image().isNull());
    EXPECT_FALSE(HeadImageFile::bytes().isEmpty());
}

TEST_F(HeadImageRoadTest, CancellingThePickerOrTheCropperKeepsThePictureTheFileAndTheFlag)
{
    withCamera();
    UserInfoViewController* form = openForm(480);
    ImageView* head = form->headImageView();

    // First a photo from the camera, confirmed as it is fitted.
    ImagePickerController* camera = chooseFromSheet(form, 0);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->sourceType(), ImagePickerController::SourceType::Camera);
    camera->pick(bandedPhoto());
    HeadImageCropper* cropper = shownCropper();
    ASSERT_TRUE(cropper);
    TestUi::saveScreenshot(window.get(), "profile_head_image_cropper_480");
    ASSERT_TRUE(TestUi::tap(cropper->confirmButton()));
    TestUi::settle();
    ASSERT_EQ(form->avatarHave(), QString("1"));
    const QImage kept = head->image();
    const QByteArray keptFile = HeadImageFile::bytes();
    ASSERT_FALSE(keptFile.isEmpty());
    EXPECT_TRUE(near(seenAt(head, QPoint(32, 6)), Qt::red)) << "the fitted photo shows red above";
    EXPECT_TRUE(near(seenAt(head, QPoint(32, 58)), Qt::blue)) << "and blue below";

    // The status bar is the screen's business once the crop is done.
    StatusBar::setStyle(StatusBar::Style::Default);

    // Cancel in the picker.
    camera = chooseFromSheet(form, 0);
    ASSERT_TRUE(camera);
    camera->cancel();
    TestUi::settle();
    EXPECT_EQ(window->topViewController(), navigation.data());

    // Cancel in the cropper, after a drag.
    camera = chooseFromSheet(form, 0);
    ASSERT_TRUE(camera);
    QImage other(400, 400, QImage::Format_RGB32);
    other.fill(Qt::yellow);
    camera->pick(other);
    cropper = shownCropper();
    ASSERT_TRUE(cropper);
    Finger::drag(cropper, QPoint(160, 200), QPoint(100, 260), 6);
    ASSERT_TRUE(TestUi::tap(cropper->cancelButton()));
    TestUi::settle();
    EXPECT_EQ(window->topViewController(), navigation.data());

    // The sheet's own cancel line.
    chooseFromSheet(form, 3);
    EXPECT_EQ(window->topViewController(), navigation.data());

    EXPECT_EQ(head->image(), kept);
    EXPECT_EQ(HeadImageFile::bytes(), keptFile);
    EXPECT_EQ(form->avatarHave(), QString("1"));
    EXPECT_EQ(StatusBar::style(), StatusBar::Style::Default) << "a cancel leaves the status bar alone";
}

TEST_F(HeadImageRoadTest, DeletingIsOfferedOnlyWhileTheFormShowsAHeadPicture)
{
    withCamera();
    UserInfoViewController* form = openForm(568);
    const QImage placeholder = form->headImageView()->image();
    const auto sheetTitles = [&] {
        EXPECT_TRUE(TestUi::tap(TestUi::find(form, "headImageButton")));
        AlertView* sheet = TestUi::shownAlert();
        const QStringList titles = sheet ? sheet->buttonTitles() : QStringList();
        TestUi::answerAlert(titles.size() - 1);  // 取消
        TestUi::settle();
        return titles;
    };
    EXPECT_EQ(sheetTitles(), QStringList({"拍照", "从相册中选取", "取消"})) << "no head picture yet";
    EXPECT_EQ(form->avatarHave(), QString("0")) << "its cancel deletes nothing";

    ImagePickerController* camera = chooseFromSheet(form, 0);
    ASSERT_TRUE(camera);
    camera->pick(bandedPhoto());
    HeadImageCropper* cropper = shownCropper();
    ASSERT_TRUE(cropper);
    ASSERT_TRUE(TestUi::tap(cropper->confirmButton()));
    TestUi::settle();
    ASSERT_EQ(form->avatarHave(), QString("1"));
    EXPECT_EQ(sheetTitles(), QStringList({"拍照", "从相册中选取", "删除头像", "取消"}));

    chooseFromSheet(form, 2);
    EXPECT_EQ(form->avatarHave(), QString("2"));
    EXPECT_EQ(form->headImageView()->image(), placeholder);
    EXPECT_EQ(sheetTitles(), QStringList({"拍照", "从相册中选取", "取消"})) << "deleted: nothing left to delete";
}

TEST_F(HeadImageRoadTest, HeadImageCastsAShadowDownAndToTheRight)
{
    for (const int screenHeight : {568, 480}) {
        UserInfoViewController* form = openForm(screenHeight);
        ImageView* head = form->headImageView();
        const QImage screen = window->grab().toImage();
        TestUi::saveScreenshot(window.get(), QStringLiteral("profile_form_head_shadow_%1").arg(screenHeight));
        const QPointF centre = QPointF(head->mapTo(window.get(), QPoint())) + QPointF(32.5, 32.5);
        // Two points off the circle's edge on its diagonal: the shadow, 4 points down and to the
        // right, darkens the white strip there; up and to the left the strip stays white.
        const QPointF diagonal(0.7071, 0.7071);
        const QPoint shaded = (centre + diagonal * 35).toPoint();
        const QPoint clear = (centre - diagonal * 35).toPoint();
        EXPECT_LT(qGray(screen.pixel(shaded)), 200) << "at " << screenHeight;
        EXPECT_GT(qGray(screen.pixel(shaded)), 40) << "a half-transparent shade, not black";
        EXPECT_GT(qGray(screen.pixel(clear)), 245);
        EXPECT_GT(qGray(screen.pixel((centre + QPointF(44, 16)).toPoint())), 245) << "the shadow ends near the edge";
        window.reset();
        TestUi::settle();
    }
}

} // namespace
