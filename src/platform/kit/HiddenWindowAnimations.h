#pragma once

#include <QAbstractAnimation>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimeLine>

// Pauses every running animation and time line of a window's widgets while the window is hidden
// or minimised, and resumes the ones it paused when the window shows again: nobody sees their
// frames.
class HiddenWindowAnimations : public QObject
{
public:
    // Watches `window`, which owns it.
    explicit HiddenWindowAnimations(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pause();
    void resume();

    QWidget* m_window;
    QList<QPointer<QAbstractAnimation>> m_paused;
    QList<QPointer<QTimeLine>> m_pausedTimeLines;
};
