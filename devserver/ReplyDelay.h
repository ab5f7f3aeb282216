#pragma once

#include <QByteArray>
#include <QStringList>

// Test hook: a reply that comes late, after the server has made its change, as over a slow
// network. $QUENVAR_DEVSERVER_DELAY reads "<milliseconds>:<path part>[,<path part>...]"; the
// answer to a request whose path holds one of the parts is held back that long (the server
// answers nothing else meanwhile, but where a long answer is held on its reading thread).
// Without the variable nothing waits.
class ReplyDelay
{
public:
    ReplyDelay();
    explicit ReplyDelay(const QByteArray& setting);

    int millisecondsFor(const QString& path) const;
    // Waits before the answer to `path` goes out.
    void holdBack(const QString& path) const;

private:
    int m_milliseconds = 0;
    QStringList m_pathParts;
};
