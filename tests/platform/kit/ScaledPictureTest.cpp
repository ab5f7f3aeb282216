#include "platform/kit/ScaledPicture.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A double-size picture with a hard edge down its middle, where smoothing shows.
QImage halves(const QColor& left, const QColor& right)
{
    QImage image(78, 72, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.fillRect(0, 0, 39, 72, left);
    p.fillRect(39, 0, 39, 72, right);
    p.end();
    image.setDevicePixelRatio(2.0);
    return image;
}

QImage canvas()
{
    QImage image(60, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// What the painter itself draws for the picture in that frame.
QImage drawnByThePainter(const QImage& picture, const QRectF& target)
{
    QImage out = canvas();
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, picture);
    return out;
}

QImage drawnBy(ScaledPicture& kept, const QImage& picture, const QRectF& target)
{
    QImage out = canvas();
    QPainter p(&out);
    kept.draw(p, target, picture);
    return out;
}

int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            largest = qMax(largest, qMax(qAbs(p.red() - q.red()), qMax(qAbs(p.green() - q.green()), qAbs(p.blue() - q.blue()))));
        }
    return largest;
}

// A frame between pixels or larger than the picture is smoothed by the painter; kept, the copy
// must look as the painter's own drawing, at the first paint and the later ones, and a new
// picture or frame must show at once.
TEST(ScaledPictureTest, APictureSmoothedIntoItsFrameLooksAsThePainterDrawsIt)
{
    const QImage redBlue = halves(Qt::red, Qt::blue);
    const QImage greenBlack = halves(Qt::green, Qt::black);
    struct Step {
        const char* what;
        const QImage& picture;
        QRectF target;
    };
    const Step steps[] = {
        {"half a pixel in", redBlue, QRectF(0.5, 0, 39, 36)},
        {"painted again", redBlue, QRectF(0.5, 0, 39, 36)},
        {"and again, from the copy", redBlue, QRectF(0.5, 0, 39, 36)},
        {"a new picture", greenBlack, QRectF(0.5, 0, 39, 36)},
        {"the new picture again", greenBlack, QRectF(0.5, 0, 39, 36)},
        {"moved", greenBlack, QRectF(3.25, 1.5, 39, 36)},
        {"moved, again", greenBlack, QRectF(3.25, 1.5, 39, 36)},
        {"larger than the picture", greenBlack, QRectF(2, 2, 50, 45)},
        {"larger, again", greenBlack, QRectF(2, 2, 50, 45)},
    };
    ScaledPicture kept;
    for (const Step& step : steps)
        EXPECT_LE(largestDifference(drawnBy(kept, step.picture, step.target), drawnByThePainter(step.picture, step.target)), 2)
            << step.what;
}

} // namespace

namespace {

// A double-size picture clear but for a dab of `ink` in `inked` (in its own pixels).
QImage dabbed(const QRect& inked, const QColor& ink, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image(80, 70, format);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 3));
    p.drawEllipse(inked);
    p.end();
    image.setDevicePixelRatio(2.0);
    return image;
}

} // namespace

// A picture scaled down once is kept without its clear margins: drawn, it leaves exactly the
// pixels of its whole scaled copy drawn there, on either pixel ratio, after a new picture, and
// where its clear pixels would clear what is beneath.
TEST(ScaledPictureTest, APictureScaledDownLeavesThePixelsOfItsWholeCopy)
{
    struct Case {
        const char* what;
        QImage picture;
        qreal ratio;
        QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    };
    const Case cases[] = {
        {"a dab in a corner", dabbed(QRect(50, 4, 20, 16), QColor(8, 152, 255)), 1},
        {"the same on twice the pixels", dabbed(QRect(50, 4, 20, 16), QColor(8, 152, 255)), 2},
        {"a dab at an odd place", dabbed(QRect(9, 37, 13, 21), QColor(212, 103, 149, 200)), 2},
        {"ink to every edge", dabbed(QRect(0, 0, 79, 69), Qt::black), 1},
        {"nothing inked", dabbed(QRect(), Qt::transparent), 1},
        {"not premultiplied", dabbed(QRect(30, 30, 20, 20), QColor(8, 152, 255), QImage::Format_ARGB32), 1},
        {"opaque", halves(Qt::red, Qt::blue).scaled(80, 70), 1},
        {"drawn where clear pixels clear", dabbed(QRect(50, 4, 20, 16), QColor(8, 152, 255)), 1,
         QPainter::CompositionMode_Source},
    };
    ScaledPicture kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // About a third of the picture's own pixels, at whole points.
        const QRectF frame(7, 3, 26, 23);
        const QSize pixels = (frame.size() * c.ratio).toSize();
        QImage ground(QSize(60, 50) * c.ratio, QImage::Format_ARGB32_Premultiplied);
        ground.setDevicePixelRatio(c.ratio);
        ground.fill(QColor(246, 246, 246));
        QImage drawn = ground;
        QPainter onDrawn(&drawn);
        onDrawn.setCompositionMode(c.mode);
        kept.draw(onDrawn, frame, c.picture);
        onDrawn.end();
        QImage whole = c.picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        whole.setDevicePixelRatio(c.ratio);
        QImage expected = ground;
        QPainter onExpected(&expected);
        onExpected.setCompositionMode(c.mode);
        onExpected.drawImage(frame.topLeft(), whole);
        onExpected.end();
        EXPECT_EQ(drawn, expected);
    }
}
