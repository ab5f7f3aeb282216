#include "measure/ScoreCount.h"

#include "platform/foundation/NumberText.h"

#include <QRandomGenerator>

ScoreCount::ScoreCount(const QString& left, const QString& right, std::function<int()> randomDigit)
    : m_left(left), m_right(right), m_randomDigit(std::move(randomDigit))
{
    if (!m_randomDigit)
        m_randomDigit = [] { return int(QRandomGenerator::global()->bounded(10)); };
    // Only the first two characters count: 100 climbs to 10 and jumps at the end.
    m_target = NumberText::intValue(left.left(2));
}

bool ScoreCount::tick()
{
    if (finished())
        return false;
    ++m_tick;
    m_leftScore += float(m_target) / ticks;
    if (finished()) {
        m_leftText = m_left;
        m_rightText = m_right;
        return false;
    }
    m_leftText = NumberText::noDecimals(double(m_leftScore)) + QLatin1Char('.');
    m_rightText = NumberText::integer(m_randomDigit() % 10);
    return true;
}
