#pragma once

#include <QVariant>

// Keeps the holiday splash current: asks the server for the holiday pictures, stores the newest
// window's dates and downloads its picture for this screen when the cached one is another.
class HolidaySplashRefresh
{
public:
    // Only with a network; the reply is applied when it comes.
    static void getHolidayInfo();
    // A reply's data: the first holiday's dates are stored, and its picture fetched when it
    // differs from the cached picture's address.
    static void applyHolidayImages(const QVariant& data);
};
