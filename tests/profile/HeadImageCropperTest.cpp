#include "ProfileScreenFixture.h"

#include "platform/kit/Button.h"
#include "ui/HeadImageCropper.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>

namespace {

// A photo of two colours: red on top, blue below (or left and right for a wide one).
QImage twoColourPhoto(const QSize& size)
{
    QImage photo(size, QImage::Format_ARGB32);
    photo.fill(Qt::red);
    QPainter painter(&photo);
    if (size.height() >= size.width())
        painter.fillRect(0, size.height() / 2, size.width(), size.height() / 2, Qt::blue);
    else
        painter.fillRect(size.width() / 2, 0, size.width() / 2, size.height(), Qt::blue);
    return photo;
}

class Client : public HeadImageCropperDelegate
{
public:
    void imageCropperDidFinished(HeadImageCropper*, const QImage& image) override { results << image; }
    void imageCropperDidCancel(HeadImageCropper*) override { ++cancels; }
    QList<QImage> results;
    int cancels = 0;
};

class HeadImageCropperTest : public ProfileScreenFixture
{
protected:
    HeadImageCropper* present(const QImage& photo, const QRectF& crop = QRectF(0, 80, 320, 320), bool resizeable = false)
    {
        auto* cropper = new HeadImageCropper(photo, crop, 1, resizeable);
        cropper->setDelegate(&client);
        below->presentViewController(cropper, false);
        TestUi::settle();
        return cropper;
    }

    void zoom(HeadImageCropper* cropper, int steps)
    {
        const QPointF at(160, 240);
        QWheelEvent wheel(at, cropper->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(cropper, &wheel);
    }

    Client client;
};

TEST_F(HeadImageCropperTest, TallPhotoOnlyMovesUpAndDownAndAlwaysCoversTheSquare)
{
    openWindow();
    HeadImageCropper* cropper = present(twoColourPhoto(QSize(320, 640)));
    EXPECT_EQ(cropper->imageFrame(), QRectF(0, -80, 320, 640));
    TestUi::saveScreenshot(window.get(), "profile_cropper_568");

    Finger::drag(cropper, QPoint(100, 150), QPoint(180, 420), 6);
    TestUi::settle();
    EXPECT_EQ(cropper->imageFrame().x(), 0) << "springs back sideways";
    EXPECT_EQ(cropper->imageFrame().y(), 80) << "its top stops at the square's top";

    zoom(cropper, 3);
    EXPECT_GT(cropper->imageFrame().width(), 320) << "zoomed while the fingers are down";
    ASSERT_TRUE(QTest::qWaitFor([&] { return cropper->imageFrame().width() == 320; }, 20000))
        << "and back to the fitted size once they lift";
    EXPECT_TRUE(cropper->imageFrame().contains(cropper->cropFrame()));

    TestUi::tap(cropper->confirmButton());
    ASSERT_EQ(client.results.size(), 1);
    const QImage result = client.results.first();
    EXPECT_EQ(result.size(), QSize(320, 320));
    EXPECT_GT(qGray(result.pixel(0, 160)), 200) << "the white outline runs along the edge";
    const QColor top = result.pixel(160, 40);
    EXPECT_GT(top.red(), 200) << "the top half of the photo is red";
    EXPECT_LT(top.blue(), 60);
    EXPECT_EQ(below->presentedViewController(), cropper) << "the client dismisses the cropper";
}

TEST_F(HeadImageCropperTest, WidePhotoSettlesCentredOnTheSquareAndFillsItWithoutBands)
{
    openWindow(480);
    HeadImageCropper* cropper = present(twoColourPhoto(QSize(640, 320)));
    EXPECT_EQ(cropper->imageFrame(), QRectF(0, 160, 320, 160));
    Finger::drag(cropper, QPoint(160, 200), QPoint(160, 60), 4);
    TestUi::settle();
    EXPECT_EQ(cropper->imageFrame(), QRectF(0, 160, 320, 160));
    TestUi::saveScreenshot(window.get(), "profile_cropper_480");

    TestUi::tap(cropper->confirmButton());
    ASSERT_EQ(client.results.size(), 1);
    // Where the screen shows the black ground above and below the picture, the head image shows
    // the picture itself, grown to fill the square about the part that showed.
    const QImage result = client.results.first();
    EXPECT_EQ(result.size(), QSize(320, 320));
    for (const QPoint at : {QPoint(80, 20), QPoint(80, 300), QPoint(240, 20), QPoint(240, 300)}) {
        const QColor seen = result.pixel(at);
        EXPECT_GT(std::max(seen.red(), seen.blue()), 200) << "picture, no band, at " << at.x() << "," << at.y();
    }
    EXPECT_GT(QColor(result.pixel(80, 160)).red(), 200) << "the left half is the photo's red";
    EXPECT_GT(QColor(result.pixel(240, 160)).blue(), 200) << "the right half its blue";
    EXPECT_EQ(cropper->imageFrame(), QRectF(0, 160, 320, 160)) << "the screen keeps what it showed";
}

TEST_F(HeadImageCropperTest, ResizeableStripKeepsThePinchedSize)
{
    openWindow();
    HeadImageCropper* cropper = present(twoColourPhoto(QSize(320, 320)), QRectF(0, 219, 320, 130), true);
    cropper->pinchView(1.5, HeadImageCropper::GestureState::Began);
    cropper->pinchView(1.0, HeadImageCropper::GestureState::Ended);
    TestUi::settle();
    EXPECT_EQ(cropper->imageFrame().width(), 480);
    TestUi::tap(cropper->confirmButton());
    ASSERT_EQ(client.results.size(), 1);
    EXPECT_EQ(client.results.first().size(), QSize(320, 130));
}

TEST_F(HeadImageCropperTest, CancelTellsTheClientAndHandsNoPicture)
{
    openWindow();
    HeadImageCropper* cropper = present(twoColourPhoto(QSize(400, 500)));
    TestUi::tap(cropper->cancelButton());
    EXPECT_EQ(client.cancels, 1);
    EXPECT_TRUE(client.results.isEmpty());
    cropper->setDelegate(nullptr);
    TestUi::tap(cropper->confirmButton());
    EXPECT_TRUE(client.results.isEmpty()) << "without a delegate the buttons do nothing";
}

} // namespace
