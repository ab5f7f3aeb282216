// The start-up and idle baseline: a bare Qt window of the app's size with one label. With
// QUENVAR_QUIT_AT_FIRST_WINDOW set it prints "first-window <CLOCK_MONOTONIC nanoseconds>" once it
// is painted and quits, as the app does; else it stays until it is ended.
#include "app/FirstWindowQuit.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("QUENVAR_QUIT_AT_FIRST_WINDOW"))
        FirstWindowQuit::install();
    QLabel label(QStringLiteral("智能人体秤"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(320, 568);
    label.show();
    return app.exec();
}
