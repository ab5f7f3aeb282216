#pragma once

// Told when a screen has been painted on the window, as a user then sees it: the screen or any
// widget of it, since a screen its children cover is not painted itself. Watched from before the
// screen is shown, as it may paint while it is being pushed. The wait runs an event loop of its
// own until the paint, so that it wakes on whichever dispatcher the program runs, and gives up
// after a bound.
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* screen) : m_screen(screen) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    // False when the screen was not painted within `timeoutMs`.
    bool wait(int timeoutMs = 30000)
    {
        if (m_painted)
            return true;
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, &m_loop, &QEventLoop::quit);
        bound.start(timeoutMs);
        m_loop.exec();
        return m_painted;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted && m_screen) {
            auto* widget = qobject_cast<QWidget*>(watched);
            m_painted = widget && (widget == m_screen || m_screen->isAncestorOf(widget));
            if (m_painted)
                m_loop.quit();
        }
        return false;
    }

private:
    QPointer<QWidget> m_screen;
    QEventLoop m_loop;
    bool m_painted = false;
};
