// The start-up baseline: a bare Qt window of the app's size with one label. Prints
// "first-window <CLOCK_MONOTONIC nanoseconds>" once it is painted and quits, as the app does.
#include "app/FirstWindowQuit.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstWindowQuit::install();
    QLabel label(QStringLiteral("智能人体秤"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(320, 568);
    label.show();
    return app.exec();
}
