#pragma once

#include <QString>

#include <functional>

// The counting score after a weighing: every 0.05 s tick the whole part climbs by a fortieth of
// its target and the decimals flicker; the 40th tick (2 s) shows the final texts.
class ScoreCount
{
public:
    static constexpr int intervalMs = 50;
    static constexpr int ticks = 40;

    // `left` and `right` are the final label texts ("85." and "7分"). The digit source gives
    // 0-9 for the flickering decimals.
    ScoreCount(const QString& left, const QString& right, std::function<int()> randomDigit = {});

    // Advances one tick; false once the final texts are shown.
    bool tick();
    bool finished() const { return m_tick >= ticks; }
    // Whether the count ends on these texts.
    bool endsOn(const QString& left, const QString& right) const { return left == m_left && right == m_right; }
    QString leftText() const { return m_leftText; }
    QString rightText() const { return m_rightText; }

private:
    QString m_left, m_right;
    std::function<int()> m_randomDigit;
    int m_target = 0;
    float m_leftScore = 0;
    int m_tick = 0;
    QString m_leftText, m_rightText;
};
