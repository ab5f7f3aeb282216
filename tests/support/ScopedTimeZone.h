#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Runs a test body under another local zone (for example one with daylight-saving time).
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone) : m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        qputenv("TZ", m_previous);
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    QByteArray m_previous;
};
