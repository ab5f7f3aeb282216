#pragma once

#include <QObject>

// For tests that run the program: prints "screen <class>" on standard output whenever a screen
// is shown, and "alert <title>: <message>" whenever an alert is, so a test sees where a start
// got to without reaching into the process.
class ScreenReport : public QObject
{
public:
    // Watches every widget of the application from now on.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
