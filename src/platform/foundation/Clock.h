#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

// The one source of "now" for the app. Tests fix it; everything that reads today's date asks it.
// The system clock's today() is worked out again only when its day ends, TZ changes or a
// minute has passed, not on every call.
class Clock
{
public:
    static QDateTime now();
    static QDate today();

    static void setFixed(const QDateTime& now);
    static void setSource(std::function<QDateTime()> source);
    static void reset();
};
