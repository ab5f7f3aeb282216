#pragma once

#include "platform/kit/TouchCancellable.h"

#include <QPointF>
#include <QWidget>

// A plain view with a tap recogniser: a press and a release on it, not taken over by a scroll
// view's drag, report the tap with where the finger lifted.
class TappableView : public QWidget, public TouchCancellable
{
    Q_OBJECT
public:
    explicit TappableView(QWidget* parent = nullptr);

    void touchCancelled() override { m_pressed = false; }

signals:
    void tapped(const QPointF& position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};
