#include "platform/kit/TurnedFrames.h"

#include <QPainter>

#include <cmath>

void TurnedFrames::setSteps(int stepsPerTurn)
{
    m_steps = qMax(0, stepsPerTurn);
    clear();
}

qreal TurnedFrames::snapped(qreal degrees) const
{
    if (m_steps == 0)
        return degrees;
    const qreal step = 360.0 / m_steps;
    const long long index = std::llround(degrees / step);
    return qreal(((index % m_steps) + m_steps) % m_steps) * step;
}

namespace {

// The smallest rectangle holding every pixel that is not clear, in device-independent pixels.
QRect coveredPart(const QImage& frame)
{
    int left = frame.width();
    int top = frame.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < frame.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return {};
    const qreal ratio = frame.devicePixelRatio();
    return QRectF(left / ratio, top / ratio, (right - left + 1) / ratio, (bottom - top + 1) / ratio)
        .toAlignedRect();
}

} // namespace

TurnedFrames::Frame& TurnedFrames::kept(qreal degrees, const QSize& pixels, qreal pixelRatio,
                                        const std::function<void(QPainter&)>& draw)
{
    const int index = m_steps > 0 ? int(std::llround(snapped(degrees) * m_steps / 360.0)) % m_steps : 0;
    m_frames.resize(size_t(qMax(1, m_steps)));
    Frame& frame = m_frames[size_t(index)];
    if (frame.image.size() != pixels || frame.image.devicePixelRatio() != pixelRatio) {
        frame.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        frame.image.setDevicePixelRatio(pixelRatio);
        frame.image.fill(Qt::transparent);
        QPainter painter(&frame.image);
        draw(painter);
        painter.end();
        frame.covered = coveredPart(frame.image);
    }
    return frame;
}

const QImage& TurnedFrames::frame(qreal degrees, const QSize& pixels, qreal pixelRatio,
                                  const std::function<void(QPainter&)>& draw)
{
    return kept(degrees, pixels, pixelRatio, draw).image;
}

QRect TurnedFrames::coveredBy(qreal degrees, const QSize& pixels, qreal pixelRatio,
                              const std::function<void(QPainter&)>& draw)
{
    return kept(degrees, pixels, pixelRatio, draw).covered;
}

void TurnedFrames::clear()
{
    m_frames.clear();
    m_frames.shrink_to_fit();
}
