#pragma once

#include <QList>
#include <QPointF>

#include <functional>

// Places the scale buttons of the bind page on circles around the search picture: a button
// keeps its distance from the centre and gets a random angle, odd tags in the lower right
// quarter, even tags in the upper left. A spot whose x lies too near a button already placed is
// drawn again, a bounded number of times; the retry counter is shared by all buttons.
class ScaleButtonPlacement
{
public:
    using RandomSource = std::function<quint32()>;

    explicit ScaleButtonPlacement(const QPointF& centre = QPointF(), RandomSource random = {});

    void setCentre(const QPointF& centre) { m_centre = centre; }
    QPointF centre() const { return m_centre; }
    // An empty source restores the system's random numbers.
    void setRandomSource(RandomSource random);

    // The spot for a button `radius` points from the centre; it is remembered for later buttons.
    QPointF place(int tag, qreal radius);

    // Two buttons whose x differ by less than this are too near.
    static constexpr qreal minimumGap = 40;
    // Draws after the first that may be redrawn while the counter starts at 0.
    static constexpr int retryLimit = 10;

    const QList<QPointF>& placedCentres() const { return m_placed; }
    int rotateCount() const { return m_rotateCount; }

private:
    QPointF spotOnCircle(int tag, qreal radius);
    bool isTooNear(const QPointF& target) const;

    QPointF m_centre;
    RandomSource m_random;
    QList<QPointF> m_placed;
    int m_rotateCount = 0;
};
