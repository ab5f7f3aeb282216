#include "platform/foundation/SqliteReadingCopy.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr qsizetype kEmptyPage = 4096;

bool writeEmptyPage(const QString& path)
{
    QFile empty(path);
    return empty.open(QIODevice::WriteOnly) && empty.write(QByteArray(kEmptyPage, '\0')) == kEmptyPage && empty.flush();
}

} // namespace

QString SqliteReadingCopy::make(const QString& aside)
{
    const QString copy = aside + QStringLiteral("-reading");
    remove(copy);
    const QFileInfo database(aside);
    if (database.isFile() && database.size() > 0) {
        if (!QFile::copy(aside, copy))
            return QString();
    } else if (!writeEmptyPage(copy)) {
        return QString();
    }
    if (QFileInfo(aside + QStringLiteral("-wal")).isFile() && !QFile::copy(aside + QStringLiteral("-wal"), copy + QStringLiteral("-wal")))
        return QString();
    return copy;
}

void SqliteReadingCopy::remove(const QString& copy)
{
    if (copy.isEmpty())
        return;
    for (const char* part : {"", "-wal", "-shm", "-journal"})
        QFile::remove(copy + QLatin1String(part));
}
