#include "FileStore.h"

#include "Credentials.h"
#include "DevServerDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

FileStore::FileStore(DevServerDatabase& database, const QString& folder) : m_database(database), m_folder(folder) {}

bool FileStore::isSafeKey(const QString& key)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_.-]*(/[A-Za-z0-9_-][A-Za-z0-9_.-]*)*$"));
    return pattern.match(key).hasMatch() && !key.contains(QLatin1String(".."));
}

bool FileStore::makePrivateFolders(const QString& folder) const
{
    if (!QDir().mkpath(folder))
        return false;
    const QString top = QDir::cleanPath(QFileInfo(m_folder).absoluteFilePath());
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

QString FileStore::store(const QByteArray& content, const QByteArray& declaredType, const QString& keyPrefix)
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
    if (!m_database.execute(QStringLiteral("INSERT INTO files (key, content_type, size, created_at) VALUES (?, ?, ?, ?)"),
                            {key, QString::fromLatin1(contentType), qint64(content.size()),
                             QDateTime::currentDateTime().toString(Qt::ISODate)})) {
        QFile::remove(path);
        return QString();
    }
    return key;
}

std::optional<FileStore::Object> FileStore::load(const QString& key) const
{
    if (!isSafeKey(key))
        return std::nullopt;
    const QVariantMap row = m_database.row(QStringLiteral("SELECT content_type FROM files WHERE key = ?"), {key});
    if (row.isEmpty())
        return std::nullopt;
    QFile file(pathOf(key));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Object{row.value(QStringLiteral("content_type")).toString().toLatin1(), file.readAll()};
}
