#include "platform/foundation/Clock.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace {

std::function<QDateTime()>& source()
{
    static std::function<QDateTime()> s;
    return s;
}

// Today's date of the system clock, kept between the instants its day starts and ends, so that
// asking needs no time-zone look-up. Asked from more than one thread, hence the lock.
class SystemDay
{
public:
    QDate today()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const char* zone = std::getenv("TZ");
        std::lock_guard<std::mutex> lock(m_mutex);
        const bool sameZone = zone ? m_zoneSet && m_zone == zone : !m_zoneSet;
        if (!m_day.isValid() || !sameZone || now < m_start || now >= m_end || now - m_checked >= kRecheckMs) {
            m_zoneSet = zone != nullptr;
            m_zone = zone ? zone : "";
            m_day = QDateTime::fromMSecsSinceEpoch(now).date();
            m_start = m_day.startOfDay().toMSecsSinceEpoch();
            m_end = m_day.addDays(1).startOfDay().toMSecsSinceEpoch();
            m_checked = now;
        }
        return m_day;
    }

    void forget()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_day = QDate();
    }

private:
    // The system's zone file can change under a running app without TZ changing: it is looked
    // at again once a minute.
    static constexpr qint64 kRecheckMs = 60 * 1000;

    std::mutex m_mutex;
    QDate m_day;
    qint64 m_start = 0;
    qint64 m_end = 0;
    qint64 m_checked = 0;
    bool m_zoneSet = false;
    std::string m_zone;
};

SystemDay& systemDay()
{
    static SystemDay day;
    return day;
}

} // namespace

QDateTime Clock::now()
{
    return source() ? source()() : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return source() ? source()().date() : systemDay().today();
}

void Clock::setFixed(const QDateTime& now)
{
    source() = [now] { return now; };
    systemDay().forget();
}

void Clock::setSource(std::function<QDateTime()> s)
{
    source() = std::move(s);
    systemDay().forget();
}

void Clock::reset()
{
    source() = nullptr;
    systemDay().forget();
}
