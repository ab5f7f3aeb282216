#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>

// How many threads of this process bear a name that starts with `prefix` (the kernel keeps the
// first 15 bytes of a thread's name).
inline int threadsNamed(const QByteArray& prefix)
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith(prefix))
            ++count;
    }
    return count;
}
