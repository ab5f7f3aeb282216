#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// A folder of property-list files, one file per name, each replaced whole and atomically.
// Files are private to the user: some hold a session key.
class PropertyListFolder
{
public:
    explicit PropertyListFolder(const QString& path);
    static PropertyListFolder documents();

    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const;

    // Writes the content, or removes the file for nullopt. False when the file can be neither
    // found nor created, or the content is no property list (the old file then stays).
    bool save(const QString& name, const std::optional<QVariant>& content) const;
    // Empty for a missing or unreadable file, another root type or an empty container.
    QVariantMap readDictionary(const QString& name) const;
    QVariantList readArray(const QString& name) const;

private:
    QString m_path;
};
