#include "platform/foundation/UnreadableFile.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>

namespace UnreadableFile {

namespace {
const QLatin1String kSuffix(".unreadable");

struct Moved {
    QMutex mutex;
    QStringList paths;
};

Moved& moved()
{
    static Moved m;
    return m;
}
} // namespace

QString moveAside(const QString& path)
{
    QString aside = path + kSuffix;
    if (QFile::exists(aside))
        aside += QLatin1Char('-') + QString::number(QDateTime::currentMSecsSinceEpoch());
    if (!QFile::rename(path, aside))
        return QString();
    Moved& m = moved();
    QMutexLocker lock(&m.mutex);
    m.paths.append(path);
    return aside;
}

QString moveDatabaseAside(const QString& path)
{
    const QString aside = moveAside(path);
    if (aside.isEmpty())
        return aside;
    for (const char* log : {"-wal", "-shm", "-journal"}) {
        if (QFile::exists(path + QLatin1String(log)))
            QFile::rename(path + QLatin1String(log), aside + QLatin1String(log));
    }
    return aside;
}

QStringList movedByThisProcess()
{
    Moved& m = moved();
    QMutexLocker lock(&m.mutex);
    return m.paths;
}

bool isAsideName(const QString& fileName)
{
    const qsizetype at = fileName.lastIndexOf(kSuffix);
    if (at <= 0)
        return false;
    const qsizetype end = at + kSuffix.size();
    return end == fileName.size() || fileName.at(end) == u'-';
}

} // namespace UnreadableFile
