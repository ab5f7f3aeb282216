#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A filled circle that keeps growing out of its centre and fading away, one cycle after
// another, for as long as it exists. It lets taps through to what lies beneath.
class PulsingHaloView : public QWidget
{
    Q_OBJECT
public:
    // `color`'s own alpha scales the halo's opacity.
    PulsingHaloView(const QPointF& centre, qreal radius, const QColor& color, QWidget* parent = nullptr);

    static constexpr int cycleMilliseconds = 1700;
    // Opacity at the start of a cycle, held for the first fifth of it.
    static constexpr qreal startOpacity = 0.45;

    qreal radius() const { return m_radius; }
    QColor color() const { return m_color; }
    QVariantAnimation* animation() const { return m_animation; }

    // Where a cycle stands (0 to 1) and what it shows there.
    qreal progress() const;
    static qreal scaleAt(qreal progress);
    static qreal opacityAt(qreal progress);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    QColor m_color;
    QVariantAnimation* m_animation;
};
