#pragma once

#include <QString>
#include <QVariant>

// A plan figure as the server wrote it, kept exactly in millionths: the plan's edges (an excess
// of exactly 100 kcal, equal weights) are decided on the decimal the user sees, not on a binary
// float near it (150.3 - 50.3 read as floats is 100.0000038).
class PlanDecimal
{
public:
    constexpr PlanDecimal() = default;
    static constexpr PlanDecimal fromMillionths(qint64 millionths) { return PlanDecimal(millionths); }
    static constexpr PlanDecimal fromInt(qint64 whole) { return PlanDecimal(whole * kScale); }

    // Texts ("68.1", " 12abc" reads 12), numbers (by their shortest decimal form) and nothing (0).
    static PlanDecimal fromVariant(const QVariant& value);
    static PlanDecimal fromText(const QString& text);

    qint64 millionths() const { return m_millionths; }
    double toDouble() const { return double(m_millionths) / kScale; }
    // The whole part, toward zero, as an integer reading of the text gives it.
    qint64 wholePart() const { return m_millionths / kScale; }
    bool isZero() const { return m_millionths == 0; }

    friend constexpr PlanDecimal operator+(PlanDecimal a, PlanDecimal b) { return PlanDecimal(a.m_millionths + b.m_millionths); }
    friend constexpr PlanDecimal operator-(PlanDecimal a, PlanDecimal b) { return PlanDecimal(a.m_millionths - b.m_millionths); }
    friend constexpr bool operator==(PlanDecimal a, PlanDecimal b) { return a.m_millionths == b.m_millionths; }
    friend constexpr bool operator!=(PlanDecimal a, PlanDecimal b) { return a.m_millionths != b.m_millionths; }
    friend constexpr bool operator<(PlanDecimal a, PlanDecimal b) { return a.m_millionths < b.m_millionths; }
    friend constexpr bool operator<=(PlanDecimal a, PlanDecimal b) { return a.m_millionths <= b.m_millionths; }
    friend constexpr bool operator>(PlanDecimal a, PlanDecimal b) { return a.m_millionths > b.m_millionths; }
    friend constexpr bool operator>=(PlanDecimal a, PlanDecimal b) { return a.m_millionths >= b.m_millionths; }

private:
    static constexpr qint64 kScale = 1000000;
    constexpr explicit PlanDecimal(qint64 millionths) : m_millionths(millionths) {}
    qint64 m_millionths = 0;
};
