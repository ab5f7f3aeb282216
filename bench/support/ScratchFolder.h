#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A folder for a benchmark's files, in RAM where the machine has it, so no disk wait is counted.
inline std::unique_ptr<QTemporaryDir> ramScratchFolder()
{
    const QString ram = QStringLiteral("/dev/shm");
    if (QDir(ram).exists())
        return std::make_unique<QTemporaryDir>(ram + QStringLiteral("/quenvar-bench-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}
