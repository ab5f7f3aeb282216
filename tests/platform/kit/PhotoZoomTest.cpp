#include "platform/kit/Button.h"
#include "platform/kit/ImageDownloader.h"
#include "platform/kit/PhotoBrowser.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Window.h"

#include "support/DownloadTestHelpers.h"
#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "support/Trackpad.h"
#include "support/Ui.h"

#include <QApplication>
#include <QBuffer>
#include <QGestureEvent>
#include <QPinchGesture>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QColor kTopLeft(Qt::red);
const QColor kTopRight(Qt::green);
const QColor kBottomLeft(Qt::blue);
const QColor kBottomRight(Qt::yellow);

// A 320 x 240 photo in four coloured quarters: on a 320-wide screen it is shown at its own size,
// centred, so a colour on the screen tells which part of the photo is there.
QImage quarters()
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(kTopLeft);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (x >= 160 || y >= 120)
                image.setPixelColor(x, y, y < 120 ? kTopRight : (x < 160 ? kBottomLeft : kBottomRight));
    return image;
}

class Photos : public PhotoBrowserDelegate
{
public:
    QUrl large;
    QImage placeholderImageForIndex(PhotoBrowser*, int) override { return quarters(); }
    QUrl highQualityImageURLForIndex(PhotoBrowser*, int) override { return large; }
    void photoBrowserDidClose(PhotoBrowser*) override { ++closes; }
    int closes = 0;
};

using DownloadTestHelpers::pngOf;
using DownloadTestHelpers::waitUntil;

class PhotoZoomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScreenProfile::setHeight(568);
        window = new Window;
        window->show();
        source = new QWidget(window);
        source->setGeometry(10, 100, 300, 200);
        source->show();
    }
    void TearDown() override { delete window; }

    PhotoBrowser* open(int count = 2)
    {
        auto* browser = new PhotoBrowser(source, count, QRect(0, 0, 100, 100), 0);
        browser->setDelegate(&photos);
        browser->show();
        pictureTop = (browser->height() - 240) / 2;
        return browser;
    }

    QColor seenAt(PhotoBrowser* browser, const QPoint& point) const
    {
        return browser->grab().toImage().pixelColor(point);
    }

    void doubleTap(PhotoBrowser* browser, const QPoint& point)
    {
        Finger::tapAt(browser, point);
        Finger::tapAt(browser, point + QPoint(3, 2));
    }

    Window* window = nullptr;
    QWidget* source = nullptr;
    Photos photos;
    int pictureTop = 0;
};

TEST_F(PhotoZoomTest, ADoubleTapZoomsInAroundTheFingerAndASecondOneBackOut)
{
    PhotoBrowser* browser = open();
    const QPoint onTopLeft(80, pictureTop + 60);
    const QPoint rightOfMiddle(200, pictureTop + 60);
    ASSERT_EQ(browser->pictureRect(), QRect(0, pictureTop, 320, 240));
    ASSERT_EQ(seenAt(browser, rightOfMiddle), kTopRight);

    doubleTap(browser, onTopLeft);
    QTRY_COMPARE(browser->zoomScale(), PhotoBrowser::doubleTapZoomScale);
    EXPECT_EQ(browser->pictureRect().size(), QSize(640, 480));
    EXPECT_EQ(seenAt(browser, onTopLeft), kTopLeft) << "the tapped part stays under the finger";
    EXPECT_EQ(seenAt(browser, rightOfMiddle), kTopLeft) << "and grows to the right of it";
    EXPECT_EQ(photos.closes, 0) << "neither tap closed the browser";

    doubleTap(browser, onTopLeft);
    QTRY_COMPARE(browser->zoomScale(), 1.0);
    EXPECT_EQ(browser->pictureRect(), QRect(0, pictureTop, 320, 240));
    QTest::qWait(PhotoBrowser::doubleTapMilliseconds * 2);
    EXPECT_EQ(photos.closes, 0);

    // One tap alone still closes, once it is clear no second one follows.
    Finger::tapAt(browser, onTopLeft);
    EXPECT_EQ(photos.closes, 0) << "not before the time for a second tap is up";
    QTRY_COMPARE(photos.closes, 1);
}

TEST_F(PhotoZoomTest, AZoomedPhotoPansUnderTheFingerWithoutTurningThePageOrShowingAGap)
{
    PhotoBrowser* browser = open();
    doubleTap(browser, QPoint(160, pictureTop + 120));
    QTRY_COMPARE(browser->zoomScale(), PhotoBrowser::doubleTapZoomScale);
    const QRect before = browser->pictureRect();
    EXPECT_EQ(before.left(), -160) << "zoomed around the middle";

    // A drag to the left moves the photo with the finger, not to the next page.
    Finger::drag(browser, QPoint(250, 300), QPoint(150, 300), 10, 20);
    EXPECT_EQ(browser->pictureRect().left(), before.left() - 100);
    QTest::qWait(100);
    EXPECT_EQ(browser->currentIndex(), 0);
    EXPECT_EQ(browser->pages()->contentOffset().x(), 0);

    // Dragged far, it stops with its edge at the screen's edge.
    Finger::drag(browser, QPoint(250, 300), QPoint(10, 300), 10, 20);
    EXPECT_EQ(browser->pictureRect().right(), 319);
    EXPECT_EQ(seenAt(browser, QPoint(318, 300)), kBottomRight);
    // Shorter than the screen, it stays centred up and down.
    Finger::drag(browser, QPoint(160, 200), QPoint(160, 400), 10, 20);
    EXPECT_EQ(browser->pictureRect().top(), (browser->height() - 480) / 2);
}

// Two fingers spreading on a touch screen: Qt's pinch gesture, delivered to the view that takes
// it, as the gesture manager does.
void touchPinch(QWidget* browserWidget, const QPoint& point, qreal scale)
{
    auto* browser = static_cast<PhotoBrowser*>(browserWidget);
    QPinchGesture pinch;
    pinch.setChangeFlags(QPinchGesture::ScaleFactorChanged);
    pinch.setScaleFactor(scale);
    pinch.setCenterPoint(browser->mapToGlobal(QPointF(point)));
    QGestureEvent event({&pinch});
    QApplication::sendEvent(browser->pages(), &event);
}

struct PinchCase {
    const char* name;
    std::function<void(QWidget*, const QPoint&)> gesture;
    qreal expected;
};

class PhotoPinchTest : public PhotoZoomTest, public ::testing::WithParamInterface<PinchCase>
{
};

TEST_P(PhotoPinchTest, GrowsTheShownPhotoWithinItsLimits)
{
    PhotoBrowser* browser = open();
    const QPoint at(80, pictureTop + 60);
    GetParam().gesture(browser, at);
    EXPECT_NEAR(browser->zoomScale(), GetParam().expected, 0.001);
    if (browser->zoomScale() > 1)
        EXPECT_EQ(seenAt(browser, at), kTopLeft) << "around the fingers";
    EXPECT_EQ(browser->currentIndex(), 0);
    EXPECT_EQ(browser->pages()->contentOffset(), QPointF(0, 0)) << "the wheel zooms without scrolling";
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, PhotoPinchTest,
    ::testing::Values(
        PinchCase{"TrackpadSpread", [](QWidget* w, const QPoint& p) { Trackpad::pinchAt(w, p, 0.5); }, 1.5},
        PinchCase{"TrackpadSpreadTwice", [](QWidget* w, const QPoint& p) {
                      Trackpad::pinchAt(w, p, 0.5);
                      Trackpad::pinchAt(w, p, 0.5);
                  }, 2.25},
        PinchCase{"NoFurtherThanTheMost", [](QWidget* w, const QPoint& p) {
                      for (int i = 0; i < 6; ++i)
                          Trackpad::pinchAt(w, p, 0.5);
                  }, PhotoBrowser::maximumZoomScale},
        PinchCase{"PinchedSmallerStaysFitting", [](QWidget* w, const QPoint& p) { Trackpad::pinchAt(w, p, -0.5); }, 1.0},
        PinchCase{"TouchScreenPinch", [](QWidget* w, const QPoint& p) { touchPinch(w, p, 1.5); }, 1.5},
        PinchCase{"CtrlWheelNotchUp", [](QWidget* w, const QPoint& p) {
                      Trackpad::scrollAt(w, p, QPoint(), QPoint(0, 120), Qt::ControlModifier);
                  }, 1.25},
        PinchCase{"CtrlWheelUpThenDown", [](QWidget* w, const QPoint& p) {
                      Trackpad::scrollAt(w, p, QPoint(), QPoint(0, 240), Qt::ControlModifier);
                      Trackpad::scrollAt(w, p, QPoint(), QPoint(0, -120), Qt::ControlModifier);
                  }, 1.25}),
    [](const ::testing::TestParamInfo<PinchCase>& info) { return std::string(info.param.name); });

TEST_F(PhotoZoomTest, ADragDownFollowsTheFingerFadesTheBlackAndClosesWhenLetGoFarEnough)
{
    PhotoBrowser* browser = open();
    QPointer<PhotoBrowser> alive(browser);
    Finger::press(browser, QPoint(160, 200));
    for (int y = 220; y <= 360; y += 20)
        Finger::moveTo(browser, QPoint(170, y), 30);
    EXPECT_EQ(browser->pictureRect().topLeft(), QPoint(10, pictureTop + 160)) << "the photo follows the finger";
    EXPECT_LT(browser->backdropOpacity(), 0.6);
    EXPECT_GT(browser->backdropOpacity(), 0.2);
    EXPECT_FALSE(browser->saveButton()->isVisible());
    TestUi::savePictureInMotion(window, QStringLiteral("kit_photo_drag_down_568"));
    Finger::releaseAfterHolding(browser, QPoint(170, 360), 150);
    QTRY_COMPARE(photos.closes, 1);
    QTRY_VERIFY(!alive);
}

TEST_F(PhotoZoomTest, AShortSlowDragSpringsBackAndAShortFlickDownCloses)
{
    PhotoBrowser* browser = open();
    Finger::press(browser, QPoint(160, 200));
    for (int y = 210; y <= 260; y += 10)
        Finger::moveTo(browser, QPoint(160, y), 40);
    Finger::releaseAfterHolding(browser, QPoint(160, 260), 150);
    QTRY_COMPARE(browser->pictureRect(), QRect(0, pictureTop, 320, 240));
    QTRY_COMPARE(browser->backdropOpacity(), 1.0);
    EXPECT_TRUE(browser->saveButton()->isVisible());
    QTest::qWait(PhotoBrowser::doubleTapMilliseconds * 2);
    EXPECT_EQ(photos.closes, 0);

    // A dragged up photo comes back too, however far.
    Finger::drag(browser, QPoint(160, 400), QPoint(160, 150), 5, 10);
    QTRY_COMPARE(browser->pictureRect(), QRect(0, pictureTop, 320, 240));
    EXPECT_EQ(photos.closes, 0);

    // As short a drag, flicked down, closes.
    Finger::drag(browser, QPoint(160, 200), QPoint(160, 260), 4, 8);
    QTRY_COMPARE(photos.closes, 1);
}

TEST_F(PhotoZoomTest, ThePageTurnsStillAndTheNextPageFitsTheScreen)
{
    PhotoBrowser* browser = open();
    doubleTap(browser, QPoint(160, pictureTop + 120));
    QTRY_COMPARE(browser->zoomScale(), PhotoBrowser::doubleTapZoomScale);
    doubleTap(browser, QPoint(160, pictureTop + 120));
    QTRY_COMPARE(browser->zoomScale(), 1.0);
    Finger::drag(browser, QPoint(260, 300), QPoint(60, 300));
    QTRY_COMPARE(browser->currentIndex(), 1);
    EXPECT_EQ(browser->zoomScale(), 1.0);
    EXPECT_EQ(browser->pictureRect(), QRect(0, pictureTop, 320, 240));
}

// The large photo is decoded away from the screen's thread: the placeholder shows until it is there.
TEST_F(PhotoZoomTest, TheLargePhotoReplacesThePlaceholderAndAClosedBrowserGetsNothing)
{
    TestHttpServer server;
    ScriptedReply slow = ScriptedReply::raw(200, "image/png", pngOf(Qt::magenta, 600));
    slow.delayMilliseconds = 1000;
    server.on("GET", "/large/slow.png", slow);
    server.on("GET", "/large/quick.png", ScriptedReply::raw(200, "image/png", pngOf(Qt::cyan, 600)));

    photos.large = QUrl(server.url(QStringLiteral("/large/quick.png")));
    PhotoBrowser* browser = open(1);
    EXPECT_EQ(seenAt(browser, QPoint(80, pictureTop + 10)), kTopLeft) << "the placeholder at once";
    ASSERT_TRUE(waitUntil([&] { return browser->imageAt(0).pixelColor(0, 0) == QColor(Qt::cyan); }));
    EXPECT_EQ(browser->pictureRect(), QRect(0, (browser->height() - 320) / 2, 320, 320));
    EXPECT_EQ(seenAt(browser, QPoint(160, browser->height() / 2)), QColor(Qt::cyan));

    // Zoomed in on the placeholder, a tall narrow photo arrives: it is put in the middle, not
    // left where the placeholder's zoom would put it.
    QImage tall(100, 600, QImage::Format_RGB32);
    tall.fill(Qt::darkGreen);
    QByteArray tallPng;
    QBuffer buffer(&tallPng);
    buffer.open(QIODevice::WriteOnly);
    tall.save(&buffer, "PNG");
    ScriptedReply slowTall = ScriptedReply::raw(200, "image/png", tallPng);
    slowTall.delayMilliseconds = 300;
    server.on("GET", "/large/tall.png", slowTall);
    photos.large = QUrl(server.url(QStringLiteral("/large/tall.png")));
    PhotoBrowser* zoomed = open(1);
    Trackpad::pinchAt(zoomed, QPoint(60, pictureTop + 60), 1.0);
    ASSERT_EQ(zoomed->zoomScale(), 2.0);
    ASSERT_TRUE(waitUntil([&] { return zoomed->imageAt(0).pixelColor(0, 0) == QColor(Qt::darkGreen); }));
    const QRect shown = zoomed->pictureRect();
    EXPECT_EQ(shown.height(), zoomed->height() * 2);
    EXPECT_NEAR(shown.left(), zoomed->width() - 1 - shown.right(), 2) << "centred across";
    delete zoomed;

    // Closed before its photo came: the photo arrives and is decoded for nobody.
    photos.large = QUrl(server.url(QStringLiteral("/large/slow.png")));
    QPointer<PhotoBrowser> closing = open(1);
    closing->close();
    QTRY_VERIFY(!closing);
    ASSERT_TRUE(waitUntil([&] { return !ImageDownloader::shared()->cachedImage(photos.large).isNull(); }));
    TestUi::settle();
}

TEST(PhotoZoomDemoTest, ZoomedOnBothScreenHeights)
{
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        Window window;
        window.show();
        Photos photos;
        // A machine that stalls between the two taps for longer than a double tap may take makes
        // the first a single tap, and the browser closes and deletes itself: then a new one is
        // opened and tapped again, as a user would.
        QPointer<PhotoBrowser> browser;
        for (int attempt = 0; attempt < 5 && !(browser && browser->zoomScale() == PhotoBrowser::doubleTapZoomScale);
             ++attempt) {
            browser = new PhotoBrowser(&window, 3, QRect(10, 100, 100, 100), 1);
            browser->setDelegate(&photos);
            browser->show();
            const QPoint topLeftQuarter(80, (browser->height() - 240) / 2 + 60);
            Finger::tapAt(browser, topLeftQuarter);
            if (browser)
                Finger::tapAt(browser, topLeftQuarter);
            (void)QTest::qWaitFor([&] { return !browser || browser->zoomScale() == PhotoBrowser::doubleTapZoomScale; });
        }
        ASSERT_TRUE(browser) << "every browser closed itself before its second tap";
        ASSERT_EQ(browser->zoomScale(), PhotoBrowser::doubleTapZoomScale);
        EXPECT_EQ(browser->indexLabel()->text(), QStringLiteral("2/3"));
        TestUi::saveScreenshot(&window, QStringLiteral("kit_photo_zoomed_%1").arg(height));
    }
    ScreenProfile::setHeight(568);
}

} // namespace
