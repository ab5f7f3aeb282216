#include "platform/foundation/AppHome.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>

#include <sys/stat.h>

#include <vector>

namespace {
QString& overridePath()
{
    static QString p;
    return p;
}
// Added from any thread: the start-up worker's first look at a store or folder registers its
// handler while the main thread registers its own.
struct ResetHandlers {
    QMutex mutex;
    std::vector<std::function<void()>> list;
};
ResetHandlers& resetHandlers()
{
    static ResetHandlers h;
    return h;
}
QMutex& checkedMutex()
{
    static QMutex mutex;
    return mutex;
}
QSet<QString>& checkedFolders()
{
    static QSet<QString> checked;
    return checked;
}
// A private folder: created 0700, and narrowed to it when an older run left it open. Made and
// checked once per folder and home: the paths are asked for on every file access, dozens of
// times a weighing, and the app never removes the home or its Documents.
void makePrivateFolder(const QString& path)
{
    QMutexLocker lock(&checkedMutex());
    QSet<QString>& checked = checkedFolders();
    if (checked.contains(path))
        return;
    if (!QDir().mkpath(path))
        return;
    constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if ((QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser)) != ownerOnly)
        QFile::setPermissions(path, ownerOnly);
    checked.insert(path);
}
} // namespace

bool AppHome::copyPrivately(const QString& source, const QString& target)
{
    if (!QFile::copy(source, target))
        return false;
    if (QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner))
        return true;
    QFile::remove(target);
    return false;
}

void AppHome::keepNewFilesPrivate()
{
    static const bool done = [] {
        ::umask(S_IRWXG | S_IRWXO);
        return true;
    }();
    Q_UNUSED(done);
}

QString AppHome::path()
{
    QString p = overridePath();
    if (p.isEmpty())
        p = qEnvironmentVariable("QUENVAR_HOME");
    if (p.isEmpty())
        p = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (p.isEmpty())
        p = QDir::homePath() + QStringLiteral("/.quenvar");
    keepNewFilesPrivate();
    makePrivateFolder(p);
    return p;
}

QString AppHome::documentsPath()
{
    const QString p = path() + QStringLiteral("/Documents");
    makePrivateFolder(p);
    return p;
}

QString AppHome::documentFilePath(const QString& name)
{
    return documentsPath() + u'/' + name;
}

QString AppHome::filePath(const QString& name)
{
    return path() + u'/' + name;
}

void AppHome::setPath(const QString& p)
{
    overridePath() = p;
    keepNewFilesPrivate();
    {
        // A new home (or the same one made anew) has its folders made again.
        QMutexLocker lock(&checkedMutex());
        checkedFolders().clear();
    }
    makePrivateFolder(p);
    // Run unlocked: a handler may make something that adds a handler of its own.
    std::vector<std::function<void()>> handlers;
    {
        QMutexLocker lock(&resetHandlers().mutex);
        handlers = resetHandlers().list;
    }
    for (const auto& h : handlers)
        h();
}

void AppHome::addResetHandler(std::function<void()> handler)
{
    QMutexLocker lock(&resetHandlers().mutex);
    resetHandlers().list.push_back(std::move(handler));
}
