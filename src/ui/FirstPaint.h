#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

// Work that waits for the app's first painted window. The life cycle marks the wait while its
// window is unpainted; everything else just hands over its work.
class FirstPaint
{
public:
    // Runs the work once the first window has been painted; at once when it has been, or when
    // nothing waits for it. Work whose context is gone by then is dropped.
    static void after(QObject* context, std::function<void()> work);

    static void startWaiting();
    // The first window has been painted: what waited runs.
    static void painted();
    // Nothing will be painted after all: what waited is dropped.
    static void abandon();
};
