#include "platform/kit/ImageView.h"

#include "support/PaintCounter.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

#include <functional>

#include <string>

#include <gtest/gtest.h>

namespace {

// A double-size picture: left half `left`, right half `right`.
QImage doubleSize(const QColor& left, const QColor& right)
{
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.fillRect(0, 0, 20, 20, left);
    p.fillRect(20, 0, 20, 20, right);
    p.end();
    image.setDevicePixelRatio(2.0);
    return image;
}

TEST(ImageViewTest, DeferredPictureIsDecodedOnceWhenFirstShown)
{
    int decoded = 0;
    ImageView view;
    view.resize(20, 10);
    view.setDeferredImage([&] {
        ++decoded;
        return doubleSize(Qt::red, Qt::blue);
    });
    EXPECT_EQ(decoded, 0);

    const QImage shown = view.grab().toImage();
    EXPECT_EQ(decoded, 1);
    EXPECT_EQ(shown.pixelColor(2, 5), QColor(Qt::red));
    view.grab();
    EXPECT_EQ(view.image().size(), QSize(40, 20));
    EXPECT_EQ(decoded, 1);

    // A picture set before the first paint wins; the pending one is never decoded.
    int dropped = 0;
    ImageView other;
    other.setDeferredImage([&] {
        ++dropped;
        return QImage();
    });
    other.setImage(doubleSize(Qt::green, Qt::green));
    other.resize(20, 10);
    EXPECT_EQ(other.grab().toImage().pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(dropped, 0);
}

// The picture is scaled to its frame once and kept; a new picture or frame must not show the
// old one.
TEST(ImageViewTest, ScaledPictureFollowsItsPictureAndFrame)
{
    ImageView view(doubleSize(Qt::red, Qt::blue));
    ASSERT_EQ(view.size(), QSize(20, 10));
    QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 5), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(17, 5), QColor(Qt::blue));

    view.setImage(doubleSize(Qt::blue, Qt::red));
    shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 5), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(17, 5), QColor(Qt::red));

    view.resize(10, 5);
    shown = view.grab().toImage();
    EXPECT_EQ(shown.size(), QSize(10, 5));
    EXPECT_EQ(shown.pixelColor(1, 2), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(8, 2), QColor(Qt::red));
}

// Drawn pixel for pixel, a picture shows exactly its own pixels; drawn larger than its pixels it
// is still smoothed, so a hard edge becomes a ramp.
TEST(ImageViewTest, PictureIsSmoothedOnlyWhenItIsScaled)
{
    QImage stripes(4, 4, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            stripes.setPixelColor(x, y, x % 2 ? Qt::white : Qt::black);

    ImageView exact(stripes);
    ASSERT_EQ(exact.size(), QSize(4, 4));
    EXPECT_EQ(exact.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), stripes);

    ImageView enlarged(stripes);
    enlarged.resize(16, 16);
    const QImage shown = enlarged.grab().toImage();
    std::string row;
    bool ramp = false;
    for (int x = 0; x < 16; ++x) {
        const int grey = qGray(shown.pixel(x, 8));
        row += std::to_string(grey) + " ";
        ramp = ramp || (grey > 20 && grey < 235);
    }
    EXPECT_TRUE(ramp) << "a scaled picture is smoothed, row: " << row;
}

// A round picture with a border is drawn from its layers made once; whatever changes its look
// must show at the next paint.
TEST(ImageViewTest, RoundedPictureAndBorderFollowEveryChange)
{
    QWidget screen;
    screen.resize(60, 60);
    screen.setPalette(QPalette(Qt::black, Qt::white));
    screen.setAutoFillBackground(true);
    auto* view = new ImageView(doubleSize(Qt::red, Qt::red), &screen);
    view->setGeometry(10, 10, 40, 40);
    view->setCornerRadius(20);
    view->setMasksToBounds(true);
    view->setBorderWidth(2);
    view->setBorderColor(Qt::blue);
    const auto at = [&](int x, int y) { return screen.grab().toImage().pixelColor(10 + x, 10 + y); };

    struct Look {
        const char* what;
        std::function<void()> change;
        QColor centre;
        QColor edge;    // the middle of the left side, on a border
        QColor corner;  // outside the round
    };
    const Look looks[] = {
        {"as set up", [] {}, Qt::red, Qt::blue, Qt::white},
        {"new picture", [&] { view->setImage(doubleSize(Qt::green, Qt::green)); }, Qt::green, Qt::blue, Qt::white},
        {"new border colour", [&] { view->setBorderColor(Qt::black); }, Qt::green, Qt::black, Qt::white},
        {"no border", [&] { view->setBorderWidth(0); }, Qt::green, Qt::green, Qt::white},
        {"square corners", [&] { view->setCornerRadius(0); }, Qt::green, Qt::green, Qt::green},
        {"round background, no picture", [&] {
             view->setImage(QImage());
             view->setCornerRadius(20);
             view->setBackgroundColor(Qt::yellow);
         }, Qt::yellow, Qt::yellow, Qt::white},
        {"larger", [&] { view->resize(50, 50); }, Qt::yellow, Qt::yellow, Qt::white},
    };
    // Edges are smoothed: a colour is recognised within a few steps.
    const auto shows = [](const QColor& seen, const QColor& expected) {
        return qAbs(seen.red() - expected.red()) < 24 && qAbs(seen.green() - expected.green()) < 24
               && qAbs(seen.blue() - expected.blue()) < 24;
    };
    for (const Look& look : looks) {
        look.change();
        const int middle = view->width() / 2;
        EXPECT_TRUE(shows(at(middle, middle), look.centre)) << look.what << ": " << at(middle, middle).name().toStdString();
        EXPECT_TRUE(shows(at(1, middle), look.edge)) << look.what << ": " << at(1, middle).name().toStdString();
        EXPECT_TRUE(shows(at(1, 1), look.corner)) << look.what << ": " << at(1, 1).name().toStdString();
    }
}

TEST(ImageViewTest, APictureSetAgainIsNotRepaintedAChangedOneIs)
{
    QWidget screen;
    screen.resize(60, 60);
    auto* view = new ImageView(&screen);
    view->setGeometry(10, 10, 20, 20);
    const QImage red = doubleSize(Qt::red, Qt::red);
    view->setImage(red);
    screen.show();
    QApplication::processEvents();
    PaintCounter counter(view);
    const auto paintsAfter = [&](const std::function<void()>& change) {
        counter.paints = 0;
        change();
        QApplication::processEvents();
        return counter.paints;
    };
    EXPECT_EQ(paintsAfter([&] { view->setImage(QImage(red)); }), 0) << "the same picture";
    QImage painted = red;
    painted.fill(Qt::blue);
    EXPECT_EQ(paintsAfter([&] { view->setImage(painted); }), 1) << "a copy painted on";
    EXPECT_EQ(view->grab().toImage().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(paintsAfter([&] { view->setImage(QImage()); }), 1) << "cleared";
    EXPECT_EQ(paintsAfter([&] { view->setImage(QImage()); }), 0) << "cleared again";
    // A picture still to be decoded is replaced even by the one it would become.
    view->setDeferredImage([red] { return red; });
    EXPECT_EQ(paintsAfter([&] { view->setImage(red); }), 1);
    EXPECT_EQ(view->image().cacheKey(), red.cacheKey());
}

// A spinning view: each angle shows its picture turned about the centre, a new angle repaints
// once and only where the picture covers, and a changed picture turns as the new one.
TEST(ImageViewTest, ATurnShowsThePictureTurnedAndRepaintsOnlyWhereItCovers)
{
    // An arc-like picture: the upper left quarter filled, so every turn shows.
    QImage quarter(40, 40, QImage::Format_ARGB32_Premultiplied);
    quarter.fill(Qt::transparent);
    {
        QPainter p(&quarter);
        p.fillRect(0, 0, 20, 20, Qt::darkGreen);
    }
    QWidget screen;
    screen.resize(60, 60);
    auto* turning = new ImageView(&screen);
    turning->setGeometry(10, 10, 40, 40);
    turning->setImage(quarter);
    screen.show();
    QApplication::processEvents();
    PaintCounter counter(turning);
    const auto paintsAfter = [&](qreal degrees) {
        counter.paints = 0;
        turning->setRotation(degrees);
        QApplication::processEvents();
        return counter.paints;
    };
    // Which quarters of the view show the picture: upper left, upper right, lower right, lower left.
    const auto filledQuarters = [&] {
        const QImage shown = turning->grab().toImage();
        QString quarters;
        for (const QPoint& at : {QPoint(8, 8), QPoint(32, 8), QPoint(32, 32), QPoint(8, 32)})
            quarters += shown.pixelColor(at) == QColor(Qt::darkGreen) ? QLatin1Char('#') : QLatin1Char('.');
        return quarters;
    };

    struct Case {
        qreal degrees;
        qreal shown;
        int paints;
        const char* quarters;
    };
    for (const Case& c : {Case{90, 90, 1, ".#.."}, Case{90, 90, 0, ".#.."}, Case{450, 90, 0, ".#.."},
                          Case{180, 180, 1, "..#."}, Case{-90, 270, 1, "...#"}, Case{271.5, 271.5, 1, "...#"},
                          Case{3.75, 3.75, 1, "#..."}}) {
        EXPECT_EQ(paintsAfter(c.degrees), c.paints) << c.degrees;
        EXPECT_DOUBLE_EQ(turning->rotation(), c.shown) << c.degrees;
        EXPECT_EQ(filledQuarters(), c.quarters) << c.degrees;
    }
    // A turn repaints only where the picture covers before and after: from 15 to 30 degrees the
    // quarter stays in the upper left, away from the lower right corner.
    struct PaintedRegion : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                region += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } painted;
    turning->installEventFilter(&painted);
    turning->setRotation(15);
    QApplication::processEvents();
    painted.region = QRegion();
    turning->setRotation(30);
    QApplication::processEvents();
    EXPECT_FALSE(painted.region.isEmpty());
    EXPECT_FALSE(painted.region.contains(QPoint(38, 38)));
    turning->removeEventFilter(&painted);

    // The picture kept for turning is drawn again after the picture changed.
    QImage other = quarter;
    other.fill(Qt::transparent);
    {
        QPainter p(&other);
        p.fillRect(20, 20, 20, 20, Qt::darkGreen);
    }
    turning->setRotation(90);
    turning->setImage(other);
    EXPECT_EQ(filledQuarters(), "...#");

    // Removing the animations turns it back upright.
    turning->removeAllAnimations();
    EXPECT_DOUBLE_EQ(turning->rotation(), 0);
    EXPECT_EQ(filledQuarters(), "..#.");
}

} // namespace
