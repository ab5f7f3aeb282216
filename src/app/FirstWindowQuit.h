#pragma once

#include <QObject>

// For measuring start-up: when the first window has been shown and painted, prints
// "first-window <CLOCK_MONOTONIC nanoseconds>" on standard output and quits.
class FirstWindowQuit : public QObject
{
    Q_OBJECT
public:
    // Watches every window of the application from now on.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    bool m_seen = false;
};
