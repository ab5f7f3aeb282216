#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QPainter;

// What a view draws, kept as a clear image of the pixels it inked and copied at later paints.
// Drawing premultiplied ink source-over onto a clear image and copying that image source-over
// onto the painter's pixels gives exactly the pixels of drawing there directly, as long as the
// painter moves whole pixels on a 32-bit raster device at full opacity; elsewhere a view draws
// directly.
class InkLayer
{
public:
    static bool copiesExactly(const QPainter& painter);
    // The rows and columns of a premultiplied 32-bit image with any ink; empty when it is clear.
    static QRect inkedRect(const QImage& image);

    // Draws with `draw` onto a clear image of `size` pixels and keeps the part it inked.
    void record(const QSize& size, const std::function<void(QPainter&)>& draw);
    // Copies the ink where it was drawn, the view's origin at the painter's.
    void paint(QPainter& painter) const;
    bool isRecorded() const { return m_recorded; }
    void clear();

private:
    QImage m_ink;
    QPoint m_origin;
    bool m_recorded = false;
};
