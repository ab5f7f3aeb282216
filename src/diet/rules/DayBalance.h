#pragma once

#include <QString>

// The verdict on a day's calories: with R = basic - intake + exercise, above 500 is safe, 0 to
// 500 near the limit, below 0 over it. The bar runs from R = -basic (left) through 0 (middle) to
// R = basic and more (right).
class DayBalance
{
public:
    enum class Verdict { Safe, NearLimit, Over };

    DayBalance(int basic, int intake, int consume);

    qint64 remaining() const { return m_remaining; }
    Verdict verdict() const;
    bool onTarget() const { return m_remaining >= 0; }
    QString verdictText() const;
    unsigned verdictRgb() const;  // 0xRRGGBB
    int badgeWidth() const;
    // 0 to 1 along the bar.
    double barPosition() const;
    QString markerImage() const;

    // "可摄入热量" or "热量超标", then "≈N×" of the food the amount equals (nothing below 10 kcal),
    // always counted in kcal; the food's picture, empty below 10 kcal.
    QString foodLine() const;
    QString foodPicture() const;

private:
    int m_basic;
    qint64 m_remaining;
};
