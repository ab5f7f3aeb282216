#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>

// For measuring start-up: when the first window has been shown and painted, prints
// "first-window <CLOCK_MONOTONIC nanoseconds>" on standard output and quits, or only prints when
// something else ends the program. Header-only, so the bare-window baseline of the start-up
// benchmark uses it without linking the app.
class FirstWindowQuit : public QObject
{
public:
    enum class Then { Quit, Run };

    // Watches every window of the application from now on.
    static void install(Then then = Then::Quit) { qApp->installEventFilter(new FirstWindowQuit(qApp, then)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (m_seen || event->type() != QEvent::Expose || !window || !window->isVisible())
            return false;
        m_seen = true;
        // The window paints while it handles this event; the time is taken once it has.
        QTimer::singleShot(0, qApp, [quit = m_then == Then::Quit] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-window %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            if (quit)
                QCoreApplication::quit();
        });
        return false;
    }

private:
    FirstWindowQuit(QObject* parent, Then then) : QObject(parent), m_then(then) {}
    Then m_then;
    bool m_seen = false;
};
