#pragma once

#include "plans/rules/MealWheelSectors.h"

#include <QImage>
#include <QPointer>
#include <QTransform>
#include <QWidget>

class HealthRotaryProtocol;
class QVariantAnimation;

// The meal wheel: a disc of sectors the finger turns about its centre, or taps, and that snaps,
// when the finger lifts, to put the middle of one sector straight above the centre, under the
// pointer its user lays over it. It first turns to the meal of the current hour. The disc's
// picture and the meal names turn with it; the widget itself stays put.
class HealthRotaryWheel : public QWidget
{
    Q_OBJECT
public:
    // The delegate hears the first meal before the constructor returns; it is not owned and must
    // outlive the wheel (its owner).
    HealthRotaryWheel(const QRect& frame, HealthRotaryProtocol* delegate, int numberOfSections, QWidget* parent = nullptr);

    int numberOfSections() const { return m_numberOfSections; }
    int currentValue() const { return m_currentValue; }
    const QList<HealthClove>& cloves() const { return m_cloves; }
    // The disc's turn: where it stands now, and where a running snap is heading.
    QTransform containerTransform() const { return m_transform; }
    float rotationAngle() const;
    bool isSnapping() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawWheel();
    QPointF containerCentre() const;
    void setTransform(const QTransform& transform);
    void snapBy(double correction);
    void finishSnap();

    HealthRotaryProtocol* m_delegate;
    int m_numberOfSections;
    int m_currentValue = 0;
    QList<HealthClove> m_cloves;
    QImage m_picture;
    QTransform m_transform;
    QTransform m_startTransform;
    QTransform m_snapTarget;
    QPointF m_startPoint;
    float m_touchDownAngle = 0;
    bool m_tracking = false;
    QPointer<QVariantAnimation> m_snap;
};
