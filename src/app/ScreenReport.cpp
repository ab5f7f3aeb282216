#include "app/ScreenReport.h"

#include "platform/kit/AlertView.h"
#include "platform/kit/ViewController.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>

void ScreenReport::install()
{
    qApp->installEventFilter(new ScreenReport(qApp));
}

bool ScreenReport::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show)
        return false;
    QByteArray line;
    if (auto* alert = qobject_cast<AlertView*>(watched))
        line = "alert " + alert->title().toUtf8() + ": " + alert->message().toUtf8();
    else if (qobject_cast<ViewController*>(watched))
        line = QByteArray("screen ") + watched->metaObject()->className();
    if (line.isEmpty())
        return false;
    line.replace('\n', ' ');
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
    return false;
}
