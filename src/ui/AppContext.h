#pragma once

#include <QVariantMap>

#include <functional>

class HealthStore;

// What the screens share for the life of the process and once read through the app's delegate:
// the health store (the app installs where it comes from), the point the trend chart opens at,
// and the refresh of the newest measurement.
class AppContext
{
public:
    // Null until the app installs its source.
    static HealthStore* healthStore();
    static void setHealthStoreSource(std::function<HealthStore*()> source);

    // The point the chart screen asks the point chart to show first; empty once shown.
    static QVariantMap chartViewFirstPointDic();
    static void setChartViewFirstPointDic(const QVariantMap& point);

    // Fetches the current user's newest measurement in the background (the measuring feature
    // installs how); screens that show it call this when they appear. Does nothing until installed.
    static void refreshLatestMeasurement();
    static void setLatestMeasurementRefresh(std::function<void()> refresh);

    // YES while a 21-day-plan page was opened from a tapped plan push message: its Back then
    // returns to the root screen and clears this.
    static bool isFrom21PushMessage();
    static void setIsFrom21PushMessage(bool fromPush);
};
