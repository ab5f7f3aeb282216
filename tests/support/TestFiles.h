#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file's bytes read and written whole, as a test damages or restores it.
namespace TestFiles {

// Empty when the file cannot be read.
inline QByteArray bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace TestFiles
