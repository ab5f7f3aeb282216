#include "ui/ImageLibrary.h"

#include "platform/foundation/ProgramIdentity.h"
#include "ui/PicturesLoaded.h"
#include "ui/StartUpPictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace {

const char* const kPlaceholderKey = "quenvarPlaceholder";

bool onePixelPerPoint()
{
    return !qGuiApp || qGuiApp->devicePixelRatio() <= 1.0;
}

// A picture bundled at both sizes is read at the screen's: the single size has a quarter of the
// pixels, the same ones the double size is scaled down to where a point is one pixel.
QStringList candidatePaths(const QString& name)
{
    const QString base = QStringLiteral(":/images/");
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0 && dot > name.lastIndexOf(QLatin1Char('/'));
    QStringList paths;
    if (hasExtension) {
        const QString stem = name.left(dot);
        const QString extension = name.mid(dot);
        paths = {base + name, base + stem + QStringLiteral("@2x") + extension};
    } else {
        paths = {base + name, base + name + QStringLiteral(".png"), base + name + QStringLiteral("@2x.png")};
    }
    if (!onePixelPerPoint())
        paths.move(paths.size() - 1, 0);
    return paths;
}

// Our pictures are PNGs: named as such, Qt's own decoder reads them without loading and asking
// every image-format plugin (SVG, JPEG, GIF, ICO) first, which costs start-up time.
QImage read(const QString& path)
{
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return QImage(path);
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    return image.isNull() ? QImage(path) : image;
}

bool isOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* pixel = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (const QRgb* end = pixel + image.width(); pixel != end; ++pixel)
            if (qAlpha(*pixel) != 255)
                return false;
    }
    return true;
}

// Many of our pictures carry an alpha channel they never use. Painting an unpremultiplied
// picture converts it on every paint, on a pool of worker threads when it is tall; an opaque one
// has the same bytes premultiplied, so it is marked so once and then copied as it is.
void markPremultipliedWhenOpaque(QImage& image)
{
    if (image.format() == QImage::Format_ARGB32 && isOpaque(image))
        image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage load(const QString& name)
{
    static QHash<QString, QImage> cache;
    const auto cached = cache.constFind(name);
    if (cached != cache.constEnd()) {
        StartUpPictures::asked(name, *cached);
        return *cached;
    }
    const std::optional<QImage> early = StartUpPictures::take(name);
    const QImage image = early ? *early : ImageLibrary::decode(name);
    if (!early)
        StartUpPictures::decoded(name, image);
    cache.insert(name, image);
    PicturesLoaded::record(name);
    StartUpPictures::asked(name, image);
    return image;
}

QImage makePlaceholder()
{
    // A light grey tile with a simple landscape mark: clearly "a picture belongs here".
    const int size = 80;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(216, 216, 216));
    p.drawRoundedRect(QRectF(0, 0, size, size), 12, 12);
    p.setBrush(QColor(245, 245, 245));
    p.drawEllipse(QPointF(56, 26), 8, 8);
    QPainterPath hills;
    hills.moveTo(12, 64);
    hills.lineTo(32, 36);
    hills.lineTo(46, 54);
    hills.lineTo(54, 44);
    hills.lineTo(68, 64);
    hills.closeSubpath();
    p.drawPath(hills);
    p.end();
    image.setDevicePixelRatio(2.0);
    image.setText(QString::fromLatin1(kPlaceholderKey), QStringLiteral("1"));
    return image;
}

} // namespace

QByteArray ImageLibrary::sourceKey(const QString& name)
{
    // The bundle is compiled into the program, so the program's build names every picture in it.
    // Opening a bundled file, or only asking whether it is there, reads the program's pages
    // around it: at start-up that made a megabyte of it resident for two dozen small pictures.
    const QByteArray build = ProgramIdentity::buildId();
    if (!build.isEmpty()) {
        return "build " + build + '\0' + name.toUtf8() + '\0' + (onePixelPerPoint() ? "1x" : "2x");
    }
    for (const QString& path : candidatePaths(name)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // FNV-1a over the bundled file: a program with other bytes there has another picture.
        const QByteArray bytes = file.readAll();
        quint64 hash = 14695981039346656037ULL;
        for (const char byte : bytes) {
            hash ^= quint8(byte);
            hash *= 1099511628211ULL;
        }
        return path.toUtf8() + '\0' + QByteArray::number(bytes.size()) + '\0' + QByteArray::number(hash, 16);
    }
    return QByteArray();
}

QImage ImageLibrary::decode(const QString& name)
{
    for (const QString& path : candidatePaths(name)) {
        if (!QFile::exists(path))
            continue;
        QImage image = read(path);
        if (image.isNull())
            continue;
        markPremultipliedWhenOpaque(image);
        const QString stem = path.left(path.lastIndexOf(QLatin1Char('.')));
        if (stem.endsWith(QLatin1String("@2x")))
            image.setDevicePixelRatio(2.0);
        return image;
    }
    return QImage();
}

QImage ImageLibrary::imageNamed(const QString& name)
{
    if (name.isEmpty())
        return QImage();
    const QImage image = load(name);
    return image.isNull() ? placeholder() : image;
}

bool ImageLibrary::contains(const QString& name)
{
    return !name.isEmpty() && !load(name).isNull();
}

QImage ImageLibrary::placeholder()
{
    static const QImage image = makePlaceholder();
    return image;
}

bool ImageLibrary::isPlaceholder(const QImage& image)
{
    return !image.isNull() && image.text(QString::fromLatin1(kPlaceholderKey)) == QLatin1String("1");
}

QSizeF ImageLibrary::pointSize(const QImage& image)
{
    return image.isNull() ? QSizeF() : image.deviceIndependentSize();
}
