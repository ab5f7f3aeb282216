#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class DevServerDatabase;

// The cloud store's stand-in: objects kept as files in the data folder's "files" folder under
// keys the store makes, listed in the database with their content type.
class FileStore
{
public:
    FileStore(DevServerDatabase& database, const QString& folder);

    // The key of the stored object; a null QString when it could not be written. A type other
    // than a picture's is kept as "application/octet-stream".
    // The object counts against `ownerId`'s files (0: nobody's).
    QString store(const QByteArray& content, const QByteArray& declaredType, const QString& keyPrefix, qint64 ownerId = 0);
    // What the objects `ownerId` stored hold, in bytes; -1 when the database did not answer.
    qint64 bytesOf(qint64 ownerId) const;
    // Uploads ("uploads/" keys) stored more than `olderThanSeconds` ago that no row names (a post
    // never sent, a picture sent twice) are removed: of `ownerId`, or of everyone when 0.
    void removeUnnamedUploads(qint64 ownerId, qint64 olderThanSeconds) const;

    struct Object
    {
        QByteArray contentType;
        QByteArray content;
    };
    std::optional<Object> load(const QString& key) const;
    // Where a stored object's file is, without reading it.
    struct Located
    {
        QByteArray contentType;
        QString path;
    };
    std::optional<Located> locate(const QString& key) const;

    // Keys are letters, digits, "-", "_", "." and "/" between names; nothing that climbs out.
    static bool isSafeKey(const QString& key);

    // Within the caller's transaction: the objects of these keys that no row names any more (the
    // pictures of a deleted post) are no longer listed, so no longer served. Their keys, or
    // nothing when the database refused. Their files go with removeForgotten() once the
    // transaction is committed, or at the next start with removeUnlisted().
    static std::optional<QStringList> forgetUnnamed(DevServerDatabase& database, const QStringList& keys);
    // Removes the files of these keys that the database no longer lists.
    void removeForgotten(const QStringList& keys) const;
    // Removes every file of the store's folder the database neither lists nor names in a row:
    // what a delete killed before its files went, or an upload killed before its row was written,
    // left. Only while nothing is being stored, at the server's start.
    void removeUnlisted() const;

private:
    QString pathOf(const QString& key) const;
    // Nothing when the database did not answer.
    std::optional<bool> isListed(const QString& key) const;
    // Whether a row keeps the key (a profile's picture, a post's); nothing when the database did
    // not answer.
    std::optional<bool> isNamed(const QString& key) const;
    // The folder and those between it and the store's own, each the owner's alone.
    bool makePrivateFolders(const QString& folder) const;

    DevServerDatabase& m_database;
    QString m_folder;
};
