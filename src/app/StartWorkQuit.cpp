#include "app/StartWorkQuit.h"

#include "ui/FirstPaint.h"

#include <QAbstractEventDispatcher>
#include <QAnimationDriver>
#include <QCoreApplication>
#include <QEvent>
#include <QTimeLine>

#include <cstdio>
#include <ctime>

namespace {

// Idle this long, the start has nothing more to do by itself: what comes later answers the world
// (the server, the scale, a timer the screens set for seconds on).
constexpr int kQuietMilliseconds = 150;
constexpr int kLookEveryMilliseconds = 10;

// A time line ticks on a timer of its own, animations on their driver's.
bool isAnimationTick(QObject* watched, QEvent* event)
{
    return event->type() == QEvent::Timer
           && (qobject_cast<QTimeLine*>(watched) || qobject_cast<QAnimationDriver*>(watched));
}

bool isFrame(QEvent* event)
{
    return event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint;
}

qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

void StartWorkQuit::install(int longestMilliseconds)
{
    auto* quit = new StartWorkQuit(longestMilliseconds, qApp);
    qApp->installEventFilter(quit);
    // Runs after the work the start handed over before it; what that work posts counts too.
    FirstPaint::after(quit, [quit] { quit->startWatching(); });
}

StartWorkQuit::StartWorkQuit(int longestMilliseconds, QObject* parent)
    : QObject(parent), m_longestMilliseconds(longestMilliseconds)
{
    m_look.setInterval(kLookEveryMilliseconds);
    connect(&m_look, &QTimer::timeout, this, &StartWorkQuit::look);
    // The loop is about to wait: whatever it was handling has ended.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        if (m_busy) {
            m_busy = false;
            m_lastWorkEnded = monotonicNanoseconds();
        }
        if (m_frameDrawn)
            m_frameDrawn = m_workToShow = false;
    });
}

bool StartWorkQuit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_look || isAnimationTick(watched, event))
        return QObject::eventFilter(watched, event);
    if (!isFrame(event)) {
        m_busy = m_workToShow = true;
    } else if (m_workToShow) {
        m_busy = m_frameDrawn = true;
    }
    return QObject::eventFilter(watched, event);
}

void StartWorkQuit::startWatching()
{
    m_busy = true;
    m_sincePaint.start();
    m_look.start();
}

void StartWorkQuit::look()
{
    if (m_sincePaint.elapsed() >= m_longestMilliseconds)
        quit();
    else if (!m_busy && (monotonicNanoseconds() - m_lastWorkEnded) / 1000000 >= kQuietMilliseconds)
        quit();
}

void StartWorkQuit::quit()
{
    m_look.stop();
    qApp->removeEventFilter(this);
    std::printf("start-ended %lld\nquit %lld\n", static_cast<long long>(m_lastWorkEnded),
                static_cast<long long>(monotonicNanoseconds()));
    std::fflush(stdout);
    QCoreApplication::quit();
}
