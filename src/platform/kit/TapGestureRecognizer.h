#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;

// The phone's tap recogniser on a view: a finger pressed and lifted within a small slop, on the
// view or anything in it, controls included. What lies under the finger still takes its press and
// its tap as usual (nothing is cancelled); a press that moves past the slop, a drag or a scroll,
// is no tap.
class TapGestureRecognizer : public QObject
{
    Q_OBJECT
public:
    explicit TapGestureRecognizer(QWidget* view);

    QWidget* view() const { return m_view; }

signals:
    void tapped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool holds(QObject* receiver) const;

    QPointer<QWidget> m_view;
    bool m_pressed = false;
    QPointF m_pressedAt;
};
