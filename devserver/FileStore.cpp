#include "FileStore.h"

#include "Credentials.h"
#include "DevServerDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

// Kept absolute and clean: a key is a path relative to this folder, whatever working folder the
// server was started in and however the folder was written ("d1/files", "./x/../d1/files/").
FileStore::FileStore(DevServerDatabase& database, const QString& folder)
    : m_database(database), m_folder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
{
}

bool FileStore::isSafeKey(const QString& key)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_.-]*(/[A-Za-z0-9_-][A-Za-z0-9_.-]*)*$"));
    return pattern.match(key).hasMatch() && !key.contains(QLatin1String(".."));
}

bool FileStore::makePrivateFolders(const QString& folder) const
{
    if (!QDir().mkpath(folder))
        return false;
    const QString& top = m_folder;
    for (QString level = QDir::cleanPath(folder); level.startsWith(top); level = QFileInfo(level).absolutePath()) {
        QFile::setPermissions(level, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (level == top)
            break;
    }
    return true;
}

QString FileStore::pathOf(const QString& key) const
{
    return QDir(m_folder).filePath(key);
}

QString FileStore::store(const QByteArray& content, const QByteArray& declaredType, const QString& keyPrefix, qint64 ownerId)
{
    // Served back as a picture or as plain bytes, never as a page a browser would run.
    static const QList<QByteArray> pictures = {"image/jpeg", "image/png", "image/gif", "image/bmp"};
    const QByteArray contentType = pictures.contains(declaredType.toLower()) ? declaredType.toLower()
                                                                              : QByteArray("application/octet-stream");
    const QString extension = contentType == "image/png" ? QStringLiteral(".png")
                              : contentType == "image/jpeg" ? QStringLiteral(".jpg") : QString();
    const QString key = keyPrefix + Credentials::newToken() + extension;
    const QString path = pathOf(key);
    if (!makePrivateFolders(QFileInfo(path).absolutePath()))
        return QString();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || file.write(content) != content.size() || !file.commit())
        return QString();
    if (!m_database.execute(
            QStringLiteral("INSERT INTO files (key, content_type, size, created_at, owner_id) VALUES (?, ?, ?, ?, ?)"),
            {key, QString::fromLatin1(contentType), qint64(content.size()), QDateTime::currentDateTime().toString(Qt::ISODate),
             ownerId})) {
        QFile::remove(path);
        return QString();
    }
    return key;
}

namespace {

// Where a stored object's key is kept: the pictures of people, circles, experts, posts and
// reviews, and a library submission's picture. A new place a key is kept joins this list.
const char* const kNamedByARow =
    "EXISTS (SELECT 1 FROM profiles WHERE avatar = files.key)"
    " OR EXISTS (SELECT 1 FROM community_clubs WHERE avatar = files.key)"
    " OR EXISTS (SELECT 1 FROM community_experts WHERE avatar = files.key)"
    " OR EXISTS (SELECT 1 FROM admin_circles WHERE back_images = files.key)"
    " OR EXISTS (SELECT 1 FROM circle_profiles WHERE back_images = files.key)"
    " OR EXISTS (SELECT 1 FROM community_topic_pictures WHERE address = files.key)"
    " OR EXISTS (SELECT 1 FROM community_review_pictures WHERE address = files.key)"
    " OR EXISTS (SELECT 1 FROM library_submissions"
    " WHERE CASE WHEN json_valid(entry) THEN json_extract(entry, '$.local_image') END = files.key)";

} // namespace

std::optional<QStringList> FileStore::forgetUnnamed(DevServerDatabase& database, const QStringList& keys)
{
    QStringList forgotten;
    for (const QString& key : keys) {
        if (!database.execute(QStringLiteral("DELETE FROM files WHERE key = ? AND NOT (%1)").arg(QLatin1String(kNamedByARow)), {key}))
            return std::nullopt;
        if (database.changes() > 0)
            forgotten.append(key);
    }
    return forgotten;
}

qint64 FileStore::bytesOf(qint64 ownerId) const
{
    const QVariantMap row =
        m_database.row(QStringLiteral("SELECT COALESCE(SUM(size), 0) AS bytes FROM files WHERE owner_id = ?"), {ownerId});
    return row.isEmpty() ? -1 : row.value(QStringLiteral("bytes")).toLongLong();
}

void FileStore::removeUnnamedUploads(qint64 ownerId, qint64 olderThanSeconds) const
{
    // Kept as local ISO times, which sort as they are written.
    const QString before = QDateTime::currentDateTime().addSecs(-olderThanSeconds).toString(Qt::ISODate);
    QStringList forgotten;
    const bool done = m_database.transaction([&] {
        QStringList keys;
        for (const QVariantMap& row :
             m_database.rows(QStringLiteral("SELECT key FROM files WHERE key LIKE 'uploads/%' AND created_at < ?1"
                                            " AND (?2 = 0 OR owner_id = ?2)"),
                             {before, ownerId}))
            keys.append(row.value(QStringLiteral("key")).toString());
        const std::optional<QStringList> unnamed = forgetUnnamed(m_database, keys);
        if (!unnamed)
            return false;
        forgotten = *unnamed;
        return true;
    });
    if (done)
        removeForgotten(forgotten);
}

std::optional<bool> FileStore::isListed(const QString& key) const
{
    const QVariantMap found = m_database.row(QStringLiteral("SELECT COUNT(*) AS n FROM files WHERE key = ?"), {key});
    if (found.isEmpty())
        return std::nullopt;
    return found.value(QStringLiteral("n")).toInt() > 0;
}

void FileStore::removeForgotten(const QStringList& keys) const
{
    for (const QString& key : keys) {
        if (isSafeKey(key) && isListed(key) == false)
            QFile::remove(pathOf(key));
    }
}

void FileStore::removeUnlisted() const
{
    // A database that does not answer in full lists nothing: then nothing is removed.
    DevServerDatabase::ReadTransaction reading(m_database);
    const QVariantMap counted = m_database.row(QStringLiteral("SELECT COUNT(*) AS n FROM files"));
    QSet<QString> listed;
    for (const QVariantMap& row : m_database.rows(QStringLiteral("SELECT key FROM files")))
        listed.insert(row.value(QStringLiteral("key")).toString());
    if (counted.isEmpty() || counted.value(QStringLiteral("n")).toLongLong() != listed.size())
        return;
    const QString top = m_folder + QLatin1Char('/');
    QDirIterator it(m_folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir::cleanPath(it.next());
        // A file seen anywhere but under the folder as written is left alone, as is one a row names.
        if (!path.startsWith(top))
            continue;
        const QString key = path.mid(top.size());
        if (!listed.contains(key) && isNamed(key) == false)
            QFile::remove(path);
    }
}

std::optional<bool> FileStore::isNamed(const QString& key) const
{
    // The rows' condition asks about "files.key": here the key alone stands in for that row.
    const QVariantMap found = m_database.row(
        QStringLiteral("SELECT (%1) AS named FROM (SELECT ? AS key) AS files").arg(QLatin1String(kNamedByARow)), {key});
    if (found.isEmpty())
        return std::nullopt;
    return found.value(QStringLiteral("named")).toInt() != 0;
}

std::optional<FileStore::Located> FileStore::locate(const QString& key) const
{
    if (!isSafeKey(key))
        return std::nullopt;
    const QVariantMap row = m_database.row(QStringLiteral("SELECT content_type FROM files WHERE key = ?"), {key});
    if (row.isEmpty())
        return std::nullopt;
    return Located{row.value(QStringLiteral("content_type")).toString().toLatin1(), pathOf(key)};
}

std::optional<FileStore::Object> FileStore::load(const QString& key) const
{
    const auto located = locate(key);
    if (!located)
        return std::nullopt;
    QFile file(located->path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Object{located->contentType, file.readAll()};
}
