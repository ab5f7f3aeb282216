#include "ui/StartUpPixelFile.h"

#include <QColorSpace>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Rows that differ from each other and a last column apart, so a wrong stride or offset shows.
QImage stripes(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor((x * 37 + y) % 256, (y * 11) % 256, x == width - 1 ? 255 : 90, 255));
    return image;
}

QByteArray sameSource(const QString& name)
{
    return "source of " + name.toUtf8();
}

QList<StartUpPixelFile::Picture> threePictures()
{
    QImage doubled = stripes(6, 4, QImage::Format_ARGB32);
    doubled.setDevicePixelRatio(2.0);
    return {{QStringLiteral("background"), stripes(33, 17, QImage::Format_ARGB32_Premultiplied)},
            {QStringLiteral("logo@2x"), doubled},
            {QStringLiteral("field"), stripes(5, 3, QImage::Format_RGB32)}};
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void overwrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// What was written reads back pixel for pixel, with its format and size in points.
TEST(StartUpPixelFileTest, PicturesReadBackAsWritten)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("Caches/pixels"));
    ASSERT_TRUE(StartUpPixelFile::write(path, threePictures(), sameSource));

    const QHash<QString, QImage> read = StartUpPixelFile::read(path, sameSource);
    ASSERT_EQ(read.size(), 3);
    for (const StartUpPixelFile::Picture& written : threePictures()) {
        const QImage image = read.value(written.name);
        EXPECT_EQ(image.format(), written.image.format()) << written.name.toStdString();
        EXPECT_EQ(image, written.image) << written.name.toStdString();
        EXPECT_EQ(image.devicePixelRatio(), written.image.devicePixelRatio()) << written.name.toStdString();
    }
}

// A picture is only as good as its source: one whose bundled file reads otherwise now is decoded
// again, and pictures the file format cannot carry exactly are never kept.
TEST(StartUpPixelFileTest, PicturesOfChangedSourcesOrOwnColoursAreLeftOut)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("pixels"));
    QImage indexed = stripes(4, 4, QImage::Format_ARGB32).convertToFormat(QImage::Format_Indexed8);
    QImage profiled = stripes(4, 4, QImage::Format_RGB32);
    profiled.setColorSpace(QColorSpace::DisplayP3);
    QList<StartUpPixelFile::Picture> pictures = threePictures();
    pictures.append({QStringLiteral("indexed"), indexed});
    pictures.append({QStringLiteral("profiled"), profiled});
    pictures.append({QStringLiteral("missing"), QImage()});
    ASSERT_TRUE(StartUpPixelFile::write(path, pictures, sameSource));

    const auto logoChanged = [](const QString& name) {
        return name == QLatin1String("logo@2x") ? QByteArray("another logo") : sameSource(name);
    };
    const QHash<QString, QImage> read = StartUpPixelFile::read(path, logoChanged);
    EXPECT_EQ(QSet<QString>(read.keyBegin(), read.keyEnd()), (QSet<QString>{"background", "field"}));

    const auto noSource = [](const QString&) { return QByteArray(); };
    ASSERT_TRUE(StartUpPixelFile::write(path, threePictures(), noSource));
    EXPECT_TRUE(StartUpPixelFile::read(path, sameSource).isEmpty()) << "a picture without a known source is not kept";
}

// Whatever happened to the file, a damaged one gives no picture at all rather than wrong pixels
// or a read outside it.
TEST(StartUpPixelFileTest, DamagedFileGivesNothing)
{
    QTemporaryDir home;
    const QString good = home.filePath(QStringLiteral("good"));
    ASSERT_TRUE(StartUpPixelFile::write(good, threePictures(), sameSource));
    const QByteArray bytes = contents(good);
    ASSERT_GT(bytes.size(), 200);
    const auto patched = [&](int at, const QByteArray& with) { return QByteArray(bytes).replace(at, with.size(), with); };
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut inside the header", bytes.left(10)},
        {"cut inside an entry", bytes.left(40)},
        {"cut inside the last rows", bytes.left(bytes.size() - 1)},
        {"other magic", patched(0, "XXXX")},
        {"other version", patched(4, QByteArray("\x02\0\0\0", 4))},
        {"a count beyond the entries", patched(8, QByteArray("\x09\0\0\0", 4))},
        {"a name longer than the file", patched(12, QByteArray("\xff\xff\xff\x7f", 4))},
    };
    for (const auto& c : cases) {
        const QString path = home.filePath(QString::fromLatin1(c.name));
        overwrite(path, c.bytes);
        EXPECT_TRUE(StartUpPixelFile::read(path, sameSource).isEmpty()) << c.name;
    }

    // Rows said to lie past the end of the file: the first entry's offset moved far out.
    const QByteArray name = "background";
    const int firstOffset = 12 + 4 + int(name.size()) + 4 + int(sameSource("background").size()) + 4 * 4 + 8;
    const QString far = home.filePath(QStringLiteral("far"));
    overwrite(far, patched(firstOffset, QByteArray("\0\0\0\0\x01\0\0\0", 8)));
    EXPECT_TRUE(StartUpPixelFile::read(far, sameSource).isEmpty());
    EXPECT_TRUE(StartUpPixelFile::read(home.filePath(QStringLiteral("absent")), sameSource).isEmpty());
}

// Another launch writing the file while this one draws its mapped pixels leaves them as they were.
TEST(StartUpPixelFileTest, RewritingLeavesMappedPicturesIntact)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("pixels"));
    ASSERT_TRUE(StartUpPixelFile::write(path, threePictures(), sameSource));
    const QImage mapped = StartUpPixelFile::read(path, sameSource).value(QStringLiteral("background"));
    const QImage expected = threePictures().first().image;
    ASSERT_EQ(mapped, expected);

    const QImage other = stripes(33, 17, QImage::Format_RGB32).mirrored();
    ASSERT_TRUE(StartUpPixelFile::write(path, {{QStringLiteral("background"), other}}, sameSource));
    EXPECT_EQ(mapped, expected);
    EXPECT_EQ(StartUpPixelFile::read(path, sameSource).value(QStringLiteral("background")), other);
}

} // namespace
