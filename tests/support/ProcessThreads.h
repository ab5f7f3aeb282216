#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>

// The threads of this process by their id, each with its name (the kernel keeps the first 15
// bytes of a thread's name).
inline QMap<QString, QByteArray> threadNames()
{
    QMap<QString, QByteArray> names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly))
            names.insert(task, name.readAll().trimmed());
    }
    return names;
}

// How many threads of this process bear a name that starts with `prefix`.
inline int threadsNamed(const QByteArray& prefix)
{
    int count = 0;
    for (const QByteArray& name : threadNames())
        if (name.startsWith(prefix))
            ++count;
    return count;
}
