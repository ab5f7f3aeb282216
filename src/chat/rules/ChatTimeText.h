#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The text of a time row of the chat list: today's messages by the clock, yesterday's with
// "昨天", older and later ones by their day. Days are calendar days of the local zone.
class ChatTimeText
{
public:
    enum class Clock { TwentyFourHour, TwelveHour };

    static QString text(const QDateTime& messageTime, const QDateTime& now, Clock clock);
    // 12-hour when the locale's time pattern holds an AM/PM mark.
    static Clock deviceClock(const QLocale& locale = QLocale::system());
};
