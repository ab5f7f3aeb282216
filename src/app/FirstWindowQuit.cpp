#include "app/FirstWindowQuit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>

void FirstWindowQuit::install()
{
    qApp->installEventFilter(new FirstWindowQuit(qApp));
}

bool FirstWindowQuit::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = qobject_cast<QWindow*>(watched);
    if (m_seen || event->type() != QEvent::Expose || !window || !window->isVisible())
        return false;
    m_seen = true;
    // The window paints while it handles this event; the time is taken once it has.
    QTimer::singleShot(0, qApp, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-window %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return false;
}
