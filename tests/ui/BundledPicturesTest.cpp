#include "ui/ImageLibrary.h"
#include "ui/ThemeTable.h"

#include "support/QtPrinters.h"
#include "support/SourceTree.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Picture names a source file asks the bundle for: every "name.png" it writes out, and the plain
// names it hands to ImageLibrary. Comments are left out; names built at run time are not seen.
QSet<QString> pictureNamesIn(QString source)
{
    static const QRegularExpression lineComment(QStringLiteral(R"(//[^\n]*)"));
    source.remove(lineComment);
    QSet<QString> names;
    static const QRegularExpression png(QStringLiteral(R"re("([A-Za-z0-9_\-]+\.png)")re"));
    for (auto it = png.globalMatch(source); it.hasNext();)
        names << it.next().captured(1);
    static const QRegularExpression plain(QStringLiteral(
        R"re(ImageLibrary::(?:imageNamed|contains)\(\s*(?:QStringLiteral|QLatin1String)\(\s*"([A-Za-z0-9_\-]+)"\s*\)\s*\))re"));
    for (auto it = plain.globalMatch(source); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// ".png" names in the code that are not pictures of the bundle.
QSet<QString> namesThatAreNoPictures()
{
    // A theme's stored name, the downloaded holiday picture's file, and the two start pages'
    // names that the start-page screen prefixes with "setStart_".
    QSet<QString> names{QStringLiteral("holiday.png"), QStringLiteral("detection.png"), QStringLiteral("zazAzozuv.png")};
    for (const ThemeTable::Theme& theme : ThemeTable::themes())
        names << theme.name;
    return names;
}

TEST(BundledPicturesTest, TheScanSeesNamesWithAndWithoutTheirExtension)
{
    EXPECT_EQ(pictureNamesIn(QStringLiteral(R"(
        // "commented.png" is no request
        ImageLibrary::imageNamed(QStringLiteral("a_picture.png"));
        ImageLibrary::imageNamed(QStringLiteral("plain_name"));
        ImageLibrary::contains(QLatin1String("guarded"));
        ImageLibrary::imageNamed(QStringLiteral("prefix_") + name);
        const char* table[] = {"in_a_table.png"};
        QStringLiteral("%1.png").arg(x);
    )")),
              (QSet<QString>{"a_picture.png", "plain_name", "guarded", "in_a_table.png"}));
}

// A picture the code asks for and the bundle lacks shows the grey placeholder on some screen.
TEST(BundledPicturesTest, EveryPictureTheCodeAsksForIsBundled)
{
    const QSet<QString> exceptions = namesThatAreNoPictures();
    int asked = 0;
    QStringList missing;
    for (const QString& file : SourceTree::appSources()) {
        for (const QString& name : pictureNamesIn(SourceTree::read(file))) {
            if (exceptions.contains(name))
                continue;
            ++asked;
            if (!ImageLibrary::contains(name))
                missing << file + QStringLiteral(": ") + name;
        }
    }
    EXPECT_GT(asked, 300) << "the scan still sees the code's pictures";
    missing.sort();
    EXPECT_EQ(missing, QStringList());
}

// Pictures named by a number, a screen size or a direction, which the scan cannot read from the code.
TEST(BundledPicturesTest, NumberedAndSizedPicturesAreBundled)
{
    QStringList names;
    for (int page = 1; page <= 4; ++page)
        names << QStringLiteral("welcome_%1.png").arg(page) << QStringLiteral("welcome_%1-568h.png").arg(page);
    for (const char* size : {"", "-568h"})
        for (const char* piece : {"body", "leftFoot", "rightFoot"})
            names << QStringLiteral("detection_baby_%1%2.png").arg(QLatin1String(piece), QLatin1String(size));
    for (const char* value : {"weight", "water", "fatRate"})
        for (const char* way : {"up", "down"})
            names << QStringLiteral("detection_Circle_%1_%2.png").arg(QLatin1String(value), QLatin1String(way));
    QStringList missing;
    for (const QString& name : std::as_const(names))
        if (!ImageLibrary::contains(name))
            missing << name;
    EXPECT_EQ(missing, QStringList());
}

// A picture bundled at both sizes: the single size is the double size scaled down smoothly, pixel
// for pixel, so a screen of one pixel per point shows what it showed of the double size; a double
// size redrawn without its single size fails here.
TEST(BundledPicturesTest, SingleSizePicturesAreTheirDoubleSizeScaledDown)
{
    const QDir images(QStringLiteral(":/images"));
    int pairs = 0;
    for (const QString& name : images.entryList({QStringLiteral("*@2x.png")}, QDir::Files)) {
        const QString single = QString(name).replace(QStringLiteral("@2x.png"), QStringLiteral(".png"));
        if (!images.exists(single))
            continue;
        ++pairs;
        const QImage twice(images.filePath(name));
        const QImage once(images.filePath(single));
        ASSERT_EQ(twice.size(), once.size() * 2) << single.toStdString();
        EXPECT_EQ(once.convertToFormat(QImage::Format_ARGB32),
                  twice.scaled(once.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32))
            << single.toStdString();
    }
    EXPECT_GE(pairs, 4);
}

// Here a point is one pixel: a picture bundled at both sizes comes at the single size, named with
// or without its extension, and keeps its size in points.
TEST(BundledPicturesTest, OnePixelPerPointTakesTheSingleSize)
{
    for (const QString& name : {QStringLiteral("choice_account"), QStringLiteral("choice_pwd.png")}) {
        const QImage image = ImageLibrary::imageNamed(name);
        EXPECT_EQ(image.devicePixelRatio(), 1.0) << name.toStdString();
        EXPECT_EQ(image.size(), QSize(240, 40)) << name.toStdString();
        EXPECT_EQ(ImageLibrary::pointSize(image), QSizeF(240, 40)) << name.toStdString();
    }
}

} // namespace
