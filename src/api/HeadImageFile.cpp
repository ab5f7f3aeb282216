#include "api/HeadImageFile.h"

#include "platform/foundation/AppHome.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

QString HeadImageFile::fileName()
{
    return QStringLiteral("default.jpg");
}

QString HeadImageFile::path()
{
    return AppHome::documentFilePath(fileName());
}

bool HeadImageFile::exists()
{
    return QFileInfo(path()).isFile();
}

bool HeadImageFile::holdsReadableImage()
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The core has no image decoder; the picture's signature decides, not its name.
    static const QStringList readable = {QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
                                         QStringLiteral("image/gif"), QStringLiteral("image/bmp"),
                                         QStringLiteral("image/tiff")};
    const QMimeType type = QMimeDatabase().mimeTypeForData(&file);
    for (const QString& name : readable) {
        if (type.inherits(name))
            return true;
    }
    return false;
}

QByteArray HeadImageFile::bytes()
{
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString HeadImageFile::contentType()
{
    return QMimeDatabase().mimeTypeForFile(fileName(), QMimeDatabase::MatchExtension).name();
}
