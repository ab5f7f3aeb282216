#pragma once

#include <QAbstractAnimation>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimeLine>

// Pauses every running animation and time line of a window's widgets while the window is hidden
// or minimised, and resumes the ones it paused when the window shows again: nobody sees their
// frames. One started while the window is away is paused at its first tick.
class HiddenWindowAnimations : public QObject
{
public:
    // Watches `window`, which owns it.
    explicit HiddenWindowAnimations(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void away();
    void back();
    void pause();
    bool pausesTick(QObject* ticking);
    bool inWindow(QObject* object) const;

    QWidget* m_window;
    // While the window is away, the ticks of every animation are heard (the application's
    // filter), so that one started meanwhile is paused too.
    bool m_away = false;
    QList<QPointer<QAbstractAnimation>> m_paused;
    QList<QPointer<QTimeLine>> m_pausedTimeLines;
};
