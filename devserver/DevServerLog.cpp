#include "DevServerLog.h"

#include <QDateTime>

#include <cstdio>

QString DevServerLog::escaped(const QString& text)
{
    // Paths, logins and other fields come from the client: a line break or terminal control in
    // them must not start a line of its own that reads like the server's.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            out += QStringLiteral("\\\\");
        else if (u < 0x20 || u == 0x7f || u == 0x85 || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\x{%1}").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

void DevServerLog::line(const QString& text) const
{
    const QString safe = escaped(text);
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_sink) {
        m_sink(safe);
        return;
    }
    const QString stamped = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz")) + u' ' + safe + u'\n';
    std::fputs(stamped.toUtf8().constData(), stderr);
    std::fflush(stderr);
}
