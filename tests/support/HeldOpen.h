#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

// Whether this process holds `file` open, through any of its descriptors.
inline bool heldOpen(const QString& file)
{
    const QString wanted = QFileInfo(file).absoluteFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == wanted)
            return true;
    }
    return false;
}
