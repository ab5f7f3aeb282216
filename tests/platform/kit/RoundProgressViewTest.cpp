#include "platform/kit/RoundProgressView.h"

#include "support/PaintCounter.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QtMath>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QColor kBackground(246, 246, 246);

// A ring on a plain ground.
RoundProgressView* ringOn(QWidget& ground, const QRect& geometry, qreal lineWidth, const QColor& tint,
                          const QColor& track)
{
    ground.resize(geometry.right() + 11, geometry.bottom() + 11);
    ground.setPalette(QPalette(Qt::black, kBackground));
    ground.setAutoFillBackground(true);
    auto* ring = new RoundProgressView(&ground);
    ring->setGeometry(geometry);
    ring->setLineWidth(lineWidth);
    ring->setTintColor(tint);
    ring->setTrackTintColor(track);
    return ring;
}

QImage drawnRing(qreal progress, const QColor& tint, const QColor& track)
{
    QWidget parent;
    ringOn(parent, QRect(10, 10, 100, 100), 12, tint, track)->setProgress(progress);
    return parent.grab().toImage();
}

// Whether the band is drawn at `degrees` clockwise from the top.
bool drawnAt(const QImage& image, int degrees)
{
    const qreal radius = (100 - 12) / 2.0;
    const qreal angle = qDegreesToRadians(qreal(degrees));
    const QPoint at(qRound(60 + radius * qSin(angle)), qRound(60 - radius * qCos(angle)));
    return image.pixelColor(at) != kBackground;
}

TEST(RoundProgressViewTest, DrawsTheTrackAndTheArcOfItsProgress)
{
    const QColor tint(104, 196, 240);
    const QColor grey(0, 0, 0, 40);
    struct Case {
        const char* what;
        qreal progress;
        QColor tint, track;
        bool at45, at180, at300;
    };
    const Case cases[] = {
        {"clear track, nothing yet", 0, tint, Qt::transparent, false, false, false},
        {"clear track, a third", 0.34, tint, Qt::transparent, true, false, false},
        {"clear track, full", 1, tint, Qt::transparent, true, true, true},
        {"clear track, the least arc", 1.0 / 5760, tint, Qt::transparent, false, false, false},
        {"track, nothing yet", 0, tint, grey, true, true, true},
        {"track, clear arc", 0.5, Qt::transparent, grey, true, true, true},
        {"clear track and arc", 0.5, Qt::transparent, Qt::transparent, false, false, false},
    };
    for (const Case& c : cases) {
        const QImage image = drawnRing(c.progress, c.tint, c.track);
        EXPECT_EQ(drawnAt(image, 45), c.at45) << c.what;
        EXPECT_EQ(drawnAt(image, 180), c.at180) << c.what;
        EXPECT_EQ(drawnAt(image, 300), c.at300) << c.what;
    }
    // The least arc is still drawn, at the top.
    const QImage least = drawnRing(1.0 / 5760, tint, Qt::transparent);
    const QImage none = drawnRing(0, tint, Qt::transparent);
    EXPECT_NE(least, none);
}

TEST(RoundProgressViewTest, ARingToldWhatItShowsIsNotRepainted)
{
    QWidget screen;
    screen.resize(120, 120);
    auto* ring = new RoundProgressView(&screen);
    ring->setGeometry(10, 10, 100, 100);
    ring->setProgress(0.5);
    screen.show();
    QApplication::processEvents();
    PaintCounter paints(ring);
    ring->setProgress(0.5);
    ring->setLineWidth(ring->lineWidth());
    ring->setTintColor(ring->tintColor());
    ring->setTrackTintColor(ring->trackTintColor());
    ring->setBorderWidth(ring->borderWidth());
    QApplication::processEvents();
    EXPECT_EQ(paints.paints, 0);
    // Beyond full is full.
    ring->setProgress(1);
    QApplication::processEvents();
    EXPECT_EQ(paints.paints, 1);
    ring->setProgress(7);
    QApplication::processEvents();
    EXPECT_EQ(paints.paints, 1);
    ring->setTintColor(Qt::red);
    QApplication::processEvents();
    EXPECT_EQ(paints.paints, 2);
}

// What a paint of the ring covered.
class PaintedRegion : public QObject
{
public:
    explicit PaintedRegion(QObject* watched) { watched->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// A growing or shrinking ring repaints every pixel whose colour the change alters, and leaves
// its middle, where a screen shows its texts, alone; a step of its growth repaints little more.
TEST(RoundProgressViewTest, AChangeOfProgressRepaintsWhatItAltersOnly)
{
    struct Case {
        const char* what;
        qreal from, to;
        bool step;
    };
    const Case cases[] = {
        {"a step within the first quarter", 0.05, 0.07, true},
        {"a step over the quarter's end", 0.24, 0.27, true},
        {"a step in the last quarter", 0.9, 0.93, true},
        {"from nothing", 0, 0.02, true},
        {"to full", 0.98, 1, true},
        {"half the ring at once", 0.1, 0.6, false},
        {"back to nothing", 0.8, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget screen;
        auto* ring = ringOn(screen, QRect(13, 9, 111, 117), 9, QColor(104, 196, 240), QColor(0, 0, 0, 40));
        ring->setProgress(c.from);
        screen.show();
        QApplication::processEvents();
        const QImage before = ring->grab().toImage();
        PaintedRegion painted(ring);
        ring->setProgress(c.to);
        QApplication::processEvents();
        const QRegion repainted = painted.region;  // the grab below paints it all
        const QImage after = ring->grab().toImage();
        ASSERT_EQ(before.size(), after.size());
        int missed = 0;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (before.pixel(x, y) != after.pixel(x, y) && !repainted.contains(QPoint(x, y)))
                    ++missed;
            }
        }
        EXPECT_EQ(missed, 0) << "pixels changed without a repaint";
        EXPECT_FALSE(repainted.isEmpty());
        EXPECT_FALSE(repainted.contains(ring->rect().center()));
        if (c.step) {
            qint64 area = 0;
            for (const QRect& part : repainted)
                area += qint64(part.width()) * part.height();
            EXPECT_LT(area, qint64(ring->width()) * ring->height() / 4) << "a step repainted much of the ring";
        }
    }
}

} // namespace

// The arc is copied from a kept picture; every change of what it shows must draw it anew, and its
// pixels must be those of the band stroked straight onto the ground.
TEST(RoundProgressViewTest, TheKeptArcFollowsEveryChangeAndMatchesAStrokedBand)
{
    const QColor tint(104, 196, 240);
    QWidget ground;
    RoundProgressView* ring = ringOn(ground, QRect(10, 10, 100, 100), 12, tint, Qt::transparent);
    auto stroked = [&] {
        QImage expected(ground.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(kBackground);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(ring->pos());
        const qreal inset = ring->lineWidth() / 2;
        const QRectF band(inset, inset, ring->width() - 2 * inset, ring->height() - 2 * inset);
        painter.setPen(QPen(ring->tintColor(), ring->lineWidth(), Qt::SolidLine, Qt::FlatCap));
        painter.drawArc(band, 90 * 16, -qRound(ring->progress() * 360 * 16));
        painter.end();
        return expected;
    };
    auto drawn = [&] { return ground.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a first progress", [&] { ring->setProgress(0.34); }},
        {"drawn again unchanged", [] {}},
        {"more progress", [&] { ring->setProgress(0.81); }},
        {"back to less", [&] { ring->setProgress(0.2); }},
        {"another tint", [&] { ring->setTintColor(QColor(212, 103, 149)); }},
        {"a wider band", [&] { ring->setLineWidth(24); }},
        {"a larger ring", [&] { ring->setGeometry(5, 5, 110, 110); }},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(drawn(), stroked()) << step.what;
    }
}

namespace {

// A ground that draws its ring itself, as a parent keeping one picture of its rings does.
class GroundDrawingItsRing : public QWidget
{
public:
    RoundProgressView* ring = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), kBackground);
        painter.translate(ring->pos());
        ring->drawRing(painter);
    }
};

} // namespace

// A ring its parent draws paints nothing itself, and drawRing() draws what its own paint draws,
// whatever it shows.
TEST(RoundProgressViewTest, ARingItsParentDrawsLooksAsItDrawsItself)
{
    const QColor tint(104, 196, 240);
    const QColor grey(0, 0, 0, 40);
    struct Case {
        const char* what;
        qreal progress, lineWidth, borderWidth;
        QColor tint, track;
    };
    const Case cases[] = {
        {"nothing drawn", 0, 12, 0, tint, Qt::transparent},
        {"an arc", 0.34, 12, 0, tint, Qt::transparent},
        {"a full ring", 1, 28, 0, tint, Qt::transparent},
        {"a track only", 0, 8, 0, tint, grey},
        {"an arc over a track, inside a border", 0.77, 10, 3, QColor(212, 103, 149), grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dress = [&](RoundProgressView* ring) {
            ring->setProgress(c.progress);
            ring->setLineWidth(c.lineWidth);
            ring->setBorderWidth(c.borderWidth);
            ring->setTintColor(c.tint);
            ring->setTrackTintColor(c.track);
        };
        QWidget own;
        dress(ringOn(own, QRect(7, 12, 101, 99), c.lineWidth, c.tint, c.track));
        GroundDrawingItsRing parent;
        parent.resize(own.size());
        parent.ring = new RoundProgressView(&parent);
        parent.ring->setGeometry(7, 12, 101, 99);
        dress(parent.ring);
        parent.ring->setDrawnByParent(true);
        EXPECT_EQ(parent.grab().toImage().convertToFormat(QImage::Format_RGB32),
                  own.grab().toImage().convertToFormat(QImage::Format_RGB32));
        // Painted over something, the ring's own paint would show.
        QImage alone(parent.ring->size(), QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::transparent);
        parent.ring->render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_TRUE(alone == [&] {
            QImage clear(alone.size(), alone.format());
            clear.fill(Qt::transparent);
            return clear;
        }());
    }
}
