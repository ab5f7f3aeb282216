#include "scale/ScaleButtonPlacement.h"

#include <QRandomGenerator>

#include <cmath>

namespace {
quint32 systemRandom()
{
    return QRandomGenerator::global()->generate();
}
} // namespace

ScaleButtonPlacement::ScaleButtonPlacement(const QPointF& centre, RandomSource random) : m_centre(centre)
{
    setRandomSource(std::move(random));
}

void ScaleButtonPlacement::setRandomSource(RandomSource random)
{
    m_random = random ? std::move(random) : RandomSource(systemRandom);
}

QPointF ScaleButtonPlacement::spotOnCircle(int tag, qreal radius)
{
    const quint32 whole = quint32(std::max<qreal>(1, std::floor(radius)));
    const quint32 k = m_random() % whole;
    const float h = std::sqrt(float(radius * radius - qreal(k) * k));
    if (tag % 2 != 0)
        return QPointF(m_centre.x() + h, m_centre.y() + k);
    return QPointF(m_centre.x() - h, m_centre.y() - k);
}

bool ScaleButtonPlacement::isTooNear(const QPointF& target) const
{
    for (const QPointF& placed : m_placed)
        if (std::abs(placed.x() - target.x()) < minimumGap)
            return true;
    return false;
}

QPointF ScaleButtonPlacement::place(int tag, qreal radius)
{
    for (;;) {
        const QPointF target = spotOnCircle(tag, radius);
        if (!isTooNear(target)) {
            m_placed.append(target);
            return target;
        }
        if (m_rotateCount <= retryLimit) {
            ++m_rotateCount;
            continue;
        }
        m_placed.append(target);
        m_rotateCount = 0;
        return target;
    }
}
