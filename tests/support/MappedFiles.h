#pragma once

#include <QByteArray>
#include <QFile>

// Whether a file whose path contains `name` (a library, a module) is mapped into this process.
inline bool isMappedIntoThisProcess(const QByteArray& name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}
