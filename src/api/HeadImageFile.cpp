#include "api/HeadImageFile.h"

#include "platform/foundation/AppHome.h"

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

HeadImageFile::Content HeadImageFile::content()
{
    const FileReading::Result file = read();
    switch (file.outcome) {
    case FileReading::Outcome::Absent:
        return Content::Absent;
    case FileReading::Outcome::UnreadableNow:
        return Content::UnreadableNow;
    case FileReading::Outcome::NotTheApps:
        return Content::NoImage;
    case FileReading::Outcome::Read:
        break;
    }
    // The core has no image decoder; the picture's signature decides, not its name.
    static const QStringList readable = {QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
                                         QStringLiteral("image/gif"), QStringLiteral("image/bmp"),
                                         QStringLiteral("image/tiff")};
    const QMimeType type = QMimeDatabase().mimeTypeForData(file.bytes);
    for (const QString& name : readable) {
        if (type.inherits(name))
            return Content::Image;
    }
    return Content::NoImage;
}

FileReading::Result HeadImageFile::read()
{
    // Far above any picture the screens leave, which they scale down first.
    return FileReading::read(path(), 32 * 1024 * 1024);
}

QString HeadImageFile::unreadableNowText()
{
    return QStringLiteral("头像图片暂时无法读取，请稍后再试。");
}

QString HeadImageFile::contentType()
{
    return QMimeDatabase().mimeTypeForFile(fileName(), QMimeDatabase::MatchExtension).name();
}
