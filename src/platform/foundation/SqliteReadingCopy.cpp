#include "platform/foundation/SqliteReadingCopy.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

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

QString SqliteReadingCopy::ofLog(const QString& database)
{
    const QString copy = database + QStringLiteral("-logreading");
    remove(copy);
    const QByteArray log = QFile::encodeName(database + QStringLiteral("-wal"));
    const QByteArray linked = QFile::encodeName(copy + QStringLiteral("-wal"));
    // As long as the database, without its bytes (a sparse file): SQLite takes a log whose
    // commits name a database much longer than the file for damage.
    const qint64 length = qMax(QFileInfo(database).size(), kEmptyPage);
    // The log is linked, not copied, so a long log costs nothing; a file system without hard
    // links gets a copy of its bytes, which SQLite reads the same way.
    const auto logBeside = [&] {
        return ::link(log.constData(), linked.constData()) == 0
               || QFile::copy(database + QStringLiteral("-wal"), copy + QStringLiteral("-wal"));
    };
    if (!writeEmptyPage(copy) || !QFile::resize(copy, length) || !logBeside()) {
        remove(copy);
        return QString();
    }
    return copy;
}

void SqliteReadingCopy::remove(const QString& copy)
{
    if (copy.isEmpty())
        return;
    for (const char* part : {"", "-wal", "-shm", "-journal"})
        QFile::remove(copy + QLatin1String(part));
}
