#include "platform/foundation/WallClockAlarm.h"

#include "platform/foundation/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace {

QString& zoneFilePath()
{
    static QString path = QStringLiteral("/etc/localtime");
    return path;
}

} // namespace

WallClockAlarm::WallClockAlarm(QObject* parent) : QObject(parent)
{
    // On the real-time clock: it keeps counting while the system sleeps, and setting it cancels
    // the wait (TFD_TIMER_CANCEL_ON_SET), which reads as a ring.
    m_timer = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timer >= 0) {
        m_timerReady = new QSocketNotifier(m_timer, QSocketNotifier::Read, this);
        connect(m_timerReady, &QSocketNotifier::activated, this, &WallClockAlarm::timerReady);
    }
}

WallClockAlarm::~WallClockAlarm()
{
    delete m_timerReady;
    stopWatchingZone();
    if (m_timer >= 0)
        ::close(m_timer);
}

void WallClockAlarm::setZoneFile(const QString& path)
{
    zoneFilePath() = path;
}

QString WallClockAlarm::zoneFile()
{
    return zoneFilePath();
}

void WallClockAlarm::ringAt(const QDateTime& at)
{
    m_at = at;
    if (m_timer < 0)
        return;
    itimerspec when{};
    // Nothing to ring for: no zone to watch either.
    if (!at.isValid())
        stopWatchingZone();
    if (at.isValid()) {
        watchZone();
        // The instant on the system's clock: the same as `at` unless a test moved the app's clock.
        const qint64 deadline = qMax<qint64>(1, QDateTime::currentMSecsSinceEpoch() + Clock::now().msecsTo(at));
        when.it_value.tv_sec = deadline / 1000;
        when.it_value.tv_nsec = long(deadline % 1000) * 1000000L;
    }
    ::timerfd_settime(m_timer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr);
}

void WallClockAlarm::timerReady()
{
    std::uint64_t expirations = 0;
    const ssize_t read = ::read(m_timer, &expirations, sizeof expirations);
    // ECANCELED: the clock was set. EAGAIN: nothing after all.
    if (read < 0 && errno != ECANCELED)
        return;
    m_at = QDateTime();
    emit rang();
}

void WallClockAlarm::stopWatchingZone()
{
    // Later: this may be called from the notifier's own signal.
    if (QSocketNotifier* ready = std::exchange(m_zoneReady, nullptr)) {
        ready->setEnabled(false);
        ready->deleteLater();
    }
    if (m_zoneWatch >= 0)
        ::close(std::exchange(m_zoneWatch, -1));
}

void WallClockAlarm::watchZone()
{
    if (m_zoneWatch >= 0 && m_watchedZone == zoneFilePath())
        return;
    stopWatchingZone();
    m_watchedZone = zoneFilePath();
    // The folder, not the file: a zone is set by replacing the file or its link, which a watch
    // of the file itself would not see.
    const QFileInfo zone(m_watchedZone);
    m_zoneName = zone.fileName();
    m_zoneWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_zoneWatch < 0)
        return;
    if (::inotify_add_watch(m_zoneWatch, QFile::encodeName(zone.absolutePath()).constData(),
                            IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_CLOSE_WRITE | IN_ATTRIB) < 0) {
        ::close(m_zoneWatch);
        m_zoneWatch = -1;
        return;
    }
    m_zoneReady = new QSocketNotifier(m_zoneWatch, QSocketNotifier::Read, this);
    connect(m_zoneReady, &QSocketNotifier::activated, this, &WallClockAlarm::zoneFolderChanged);
}

void WallClockAlarm::zoneFolderChanged()
{
    alignas(inotify_event) char events[4096];
    bool zoneChanged = false;
    ssize_t length = 0;
    while ((length = ::read(m_zoneWatch, events, sizeof events)) > 0) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len > 0 && QFile::decodeName(event->name) == m_zoneName)
                zoneChanged = true;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    if (zoneChanged)
        emit rang();
}
