#pragma once

#include <QString>

#include <functional>

class AlertView;
class QObject;

// An alert without buttons that closes itself after a while (2.0 s); then `closed` runs, while
// `context` still exists. Closing it early is the owner's dismiss().
class TimedNotice
{
public:
    static AlertView* show(const QString& title, const QString& message, QObject* context, std::function<void()> closed);

    static int delayMilliseconds();
    static void setDelayMilliseconds(int milliseconds);
};
