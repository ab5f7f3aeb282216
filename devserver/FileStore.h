#pragma once

#include <QByteArray>
#include <QString>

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
    QString store(const QByteArray& content, const QByteArray& declaredType, const QString& keyPrefix);

    struct Object
    {
        QByteArray contentType;
        QByteArray content;
    };
    std::optional<Object> load(const QString& key) const;

    // Keys are letters, digits, "-", "_", "." and "/" between names; nothing that climbs out.
    static bool isSafeKey(const QString& key);

private:
    QString pathOf(const QString& key) const;
    // The folder and those between it and the store's own, each the owner's alone.
    bool makePrivateFolders(const QString& folder) const;

    DevServerDatabase& m_database;
    QString m_folder;
};
