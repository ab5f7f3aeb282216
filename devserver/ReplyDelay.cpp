#include "ReplyDelay.h"

#include <QThread>

ReplyDelay::ReplyDelay() : ReplyDelay(qgetenv("QUENVAR_DEVSERVER_DELAY")) {}

ReplyDelay::ReplyDelay(const QByteArray& setting)
{
    const QString text = QString::fromUtf8(setting);
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return;
    bool ok = false;
    const int milliseconds = text.left(colon).toInt(&ok);
    if (!ok || milliseconds <= 0)
        return;
    m_milliseconds = qMin(milliseconds, 60000);
    m_pathParts = text.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

int ReplyDelay::millisecondsFor(const QString& path) const
{
    for (const QString& part : m_pathParts) {
        if (path.contains(part))
            return m_milliseconds;
    }
    return 0;
}

void ReplyDelay::holdBack(const QString& path) const
{
    if (const int wait = millisecondsFor(path))
        QThread::msleep(static_cast<unsigned long>(wait));
}
