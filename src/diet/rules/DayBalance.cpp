#include "diet/rules/DayBalance.h"

#include "plans/rules/FoodEquivalents.h"

#include <limits>

DayBalance::DayBalance(int basic, int intake, int consume)
    : m_basic(basic), m_remaining(qint64(basic) - intake + consume)
{
}

DayBalance::Verdict DayBalance::verdict() const
{
    if (m_remaining > 500)
        return Verdict::Safe;
    return m_remaining >= 0 ? Verdict::NearLimit : Verdict::Over;
}

QString DayBalance::verdictText() const
{
    switch (verdict()) {
    case Verdict::Safe:
        return QStringLiteral("摄入热量还在安全范围！");
    case Verdict::NearLimit:
        return QStringLiteral("摄入热量就要超啦！");
    case Verdict::Over:
        break;
    }
    return QStringLiteral("摄入热量过多了！");
}

unsigned DayBalance::verdictRgb() const
{
    switch (verdict()) {
    case Verdict::Safe:
        return 0x63C917;  // 99, 201, 23
    case Verdict::NearLimit:
        return 0xFFC028;  // 255, 192, 40
    case Verdict::Over:
        break;
    }
    return 0xD42933;  // 212, 41, 51
}

int DayBalance::badgeWidth() const
{
    switch (verdict()) {
    case Verdict::Safe:
        return 170;
    case Verdict::NearLimit:
        return 140;
    case Verdict::Over:
        break;
    }
    return 120;
}

double DayBalance::barPosition() const
{
    if (m_remaining >= m_basic)
        return 1.0;
    if (m_remaining < 0 && -m_remaining >= m_basic)
        return 0.0;
    return double(m_remaining + m_basic) / (2.0 * m_basic);
}

QString DayBalance::markerImage() const
{
    if (m_remaining < 0)
        return QStringLiteral("dietAndSports_main_showValueRed");
    if (m_remaining >= m_basic || m_remaining > 500)
        return QStringLiteral("dietAndSports_main_showValueGreen");
    return QStringLiteral("dietAndSports_main_showValueYellow");
}

namespace {

int clampedAmount(qint64 amount)
{
    return int(std::min<qint64>(amount, std::numeric_limits<int>::max()));
}

} // namespace

QString DayBalance::foodLine() const
{
    QString line = m_remaining >= 0 ? QStringLiteral("可摄入热量") : QStringLiteral("热量超标");
    const qint64 amount = m_remaining >= 0 ? m_remaining : -m_remaining;
    if (const auto food = FoodEquivalents::forCalories(clampedAmount(amount)))
        line += QStringLiteral("≈%1×").arg(food->count);
    return line;
}

QString DayBalance::foodPicture() const
{
    const qint64 amount = m_remaining >= 0 ? m_remaining : -m_remaining;
    const auto food = FoodEquivalents::forCalories(clampedAmount(amount));
    return food ? food->pictureName : QString();
}
