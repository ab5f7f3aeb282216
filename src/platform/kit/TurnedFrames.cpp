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

const QImage& TurnedFrames::frame(qreal degrees, const QSize& pixels, qreal pixelRatio,
                                  const std::function<void(QPainter&)>& draw)
{
    const int index = m_steps > 0 ? int(std::llround(snapped(degrees) * m_steps / 360.0)) % m_steps : 0;
    m_frames.resize(size_t(qMax(1, m_steps)));
    QImage& kept = m_frames[size_t(index)];
    if (kept.size() != pixels || kept.devicePixelRatio() != pixelRatio) {
        kept = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        kept.setDevicePixelRatio(pixelRatio);
        kept.fill(Qt::transparent);
        QPainter painter(&kept);
        draw(painter);
    }
    return kept;
}

void TurnedFrames::clear()
{
    m_frames.clear();
    m_frames.shrink_to_fit();
}
