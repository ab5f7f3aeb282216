#include "platform/foundation/UnreadableFile.h"

#include "platform/foundation/FoundationLog.h"
#include "platform/foundation/KillPoint.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <unistd.h>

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

void noteMoved(const QString& path, const QString& aside)
{
    qCWarning(lcFoundation).noquote() << "a file that does not read was set aside:" << path << "kept as" << aside;
    Moved& m = moved();
    QMutexLocker lock(&m.mutex);
    m.paths.append(path);
}
} // namespace

QString freeAsidePath(const QString& path)
{
    // A name is taken by a file set aside, or by a database's log set aside without it.
    const auto taken = [](const QString& aside) {
        for (const QString& file : {aside, aside + QStringLiteral("-wal")}) {
            if (QFile::exists(file) || QFileInfo(file).isSymLink())
                return true;
        }
        return false;
    };
    QString aside = path + kSuffix;
    const QString stamped = aside + QLatin1Char('-') + QString::number(QDateTime::currentMSecsSinceEpoch());
    for (int n = 0; taken(aside); ++n)
        aside = n == 0 ? stamped : stamped + QLatin1Char('-') + QString::number(n);
    return aside;
}

QString moveAside(const QString& path)
{
    const QString aside = freeAsidePath(path);
    if (!QFile::rename(path, aside))
        return QString();
    noteMoved(path, aside);
    return aside;
}

QString keepCopyAside(const QString& path)
{
    const QString aside = freeAsidePath(path);
    // A second name for the same bytes costs no copy; a file system without links gets a copy.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0
        && !QFile::copy(path, aside))
        return QString();
    noteMoved(path, aside);
    return aside;
}

bool moveDatabaseAsideTo(const QString& path, const QString& aside)
{
    const auto isThere = [](const QString& file) { return QFile::exists(file) || QFileInfo(file).isSymLink(); };
    const auto movedThere = [&] { return isThere(aside) || isThere(aside + QStringLiteral("-wal")); };
    if (!movedThere() && isThere(path)) {
        if (!QFile::rename(path, aside))
            return false;
        noteMoved(path, aside);
        KillPoint::reach("database-moved-before-its-logs");
    }
    // Logs beside a database at the path are its own: only those left without one are moved.
    if (!isThere(path)) {
        for (const char* log : {"-wal", "-shm", "-journal"}) {
            const QString found = path + QLatin1String(log);
            if (isThere(found) && !isThere(aside + QLatin1String(log)))
                QFile::rename(found, aside + QLatin1String(log));
        }
    }
    return movedThere();
}

QString moveDatabaseAside(const QString& path)
{
    const QString aside = freeAsidePath(path);
    return moveDatabaseAsideTo(path, aside) ? aside : QString();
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
