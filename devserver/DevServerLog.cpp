#include "DevServerLog.h"

#include <QDateTime>

#include <cstdio>

void DevServerLog::line(const QString& text) const
{
    if (m_sink) {
        m_sink(text);
        return;
    }
    const QString stamped = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz")) + u' ' + text + u'\n';
    std::fputs(stamped.toUtf8().constData(), stderr);
    std::fflush(stderr);
}
