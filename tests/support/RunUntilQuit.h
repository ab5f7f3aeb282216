#pragma once

#include <QCoreApplication>
#include <QTimer>

// Runs the application's event loop until the code under test quits it, as the program's own
// loop runs. A loop nobody quits is ended after `boundMs` (far past any cap of the code under
// test), so that the test fails instead of holding the whole run. Whether the loop was quit
// before that bound.
inline bool runUntilQuit(int boundMs = 60000)
{
    bool quitInTime = true;
    // Owned here, not a single shot: once this returns, nothing is left to end a later loop.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, qApp, [&quitInTime] {
        quitInTime = false;
        QCoreApplication::quit();
    });
    bound.start(boundMs);
    QCoreApplication::exec();
    return quitInTime;
}
