#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

// The pictures a launch decoded before its first window, kept decoded in one file, so the next
// launch maps their pixels instead of decoding them again. Each picture carries a key of the
// source it was decoded from (its bundled file's bytes); a picture whose source reads otherwise
// now is left out, and a file that is damaged in any way yields nothing.
class StartUpPixelFile
{
public:
    using SourceKey = std::function<QByteArray(const QString& name)>;

    struct Picture {
        QString name;
        QImage image;
    };

    // Writes the pictures that can be kept (no colour table, no colour space of their own)
    // atomically, replacing the file: a launch still mapping the old one keeps reading it.
    static bool write(const QString& path, const QList<Picture>& pictures, const SourceKey& key);
    // The file's pictures whose sources still match, wrapping the mapped pixels read-only. The
    // mapping lives as long as the process.
    static QHash<QString, QImage> read(const QString& path, const SourceKey& key);

    static bool canKeep(const QImage& image);
};
