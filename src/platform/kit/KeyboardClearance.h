#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>

class QWidget;

// Keeps a widget's bottom above the on-screen keyboard while the keys are up in its window: a
// card is moved up just as far as the keys reach into it, a screen's content is shortened to end
// where they begin, so the buttons that end it stay in reach. When the keys go down the widget
// goes back to where it was, once the finger that sent them down (a tap on one of those buttons)
// has lifted, so that the tap lands where it began.
class KeyboardClearance : public QObject
{
    Q_OBJECT
public:
    enum class Way { Lift, Shorten };

    // Belongs to the widget; `gap` is the room left between its bottom and the keys.
    static KeyboardClearance* keep(QWidget* widget, Way way, int gap = 0);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyboardClearance(QWidget* widget, Way way, int gap);
    void follow(const QRectF& keys);
    void restore();

    QPointer<QWidget> m_widget;
    Way m_way;
    int m_gap;
    bool m_cleared = false;
    bool m_fingerDown = false;
    bool m_restoreOwed = false;
    // Where the widget lay before the keys came up, and where it was put for them.
    QRect m_resting;
    QRect m_applied;
};
