#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The text of a time row of the chat list: messages from today's midnight up to 24 whole hours
// after it by the clock (the 12-hour clock's part of the day by those hours), yesterday's with
// "昨天", older and later ones by their day. Yesterday is the calendar day before today.
class ChatTimeText
{
public:
    enum class Clock { TwentyFourHour, TwelveHour };

    static QString text(const QDateTime& messageTime, const QDateTime& now, Clock clock);
    // 12-hour when the locale's time pattern holds an AM/PM mark.
    static Clock deviceClock(const QLocale& locale = QLocale::system());
};
