#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>

class QPainter;

// A view's picture drawn once upright and kept while the view turns: each frame draws the kept
// picture turned to its angle about the view's centre, smoothed, instead of drawing the view's
// layers again, and a new angle repaints only where the picture covers before and after.
class TurnedPicture
{
public:
    // Draws the kept picture turned by `degrees` into a view of `pixels` pixels at `pixelRatio`;
    // `draw` paints it upright onto a clear picture when none is kept for that size.
    void draw(QPainter& painter, qreal degrees, const QSize& pixels, qreal pixelRatio,
              const std::function<void(QPainter&)>& draw);
    // Where the picture turned by `degrees` covers anything, in the view's device-independent
    // pixels, with the pixel that smoothing spreads to around it.
    QRect coveredBy(qreal degrees, const QSize& pixels, qreal pixelRatio, const std::function<void(QPainter&)>& draw);
    void clear();

private:
    void keep(const QSize& pixels, qreal pixelRatio, const std::function<void(QPainter&)>& draw);

    QImage m_upright;
    QRect m_covered;
};
