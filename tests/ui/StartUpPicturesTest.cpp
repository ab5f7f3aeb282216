#include "ui/ImageLibrary.h"
#include "ui/StartUpPictures.h"

#include "probes/DiskWaitCount.h"

#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <thread>

namespace {

QImage tile(const QColor& colour)
{
    QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

QString read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A launch lists the pictures it loads before its first window, each once and in order; the next
// launch gets that list back, and an unchanged list is not written again.
TEST(StartUpPicturesTest, LaunchListsItsPicturesForTheNext)
{
    QTemporaryDir home;
    const QString list = home.filePath(QStringLiteral("Caches/startUpPictures"));
    EXPECT_TRUE(StartUpPictures::startRecording(list).isEmpty());
    for (const char* name : {"tabbar_my.png", "common_logo.png", "tabbar_my.png"})
        StartUpPictures::take(QString::fromLatin1(name));
    StartUpPictures::finishRecording();
    StartUpPictures::take(QStringLiteral("after_the_first_window.png"));
    EXPECT_EQ(read(list), QStringLiteral("tabbar_my.png\ncommon_logo.png"));

    EXPECT_EQ(StartUpPictures::startRecording(list), (QStringList{"tabbar_my.png", "common_logo.png"}));
    QFile::remove(list);
    StartUpPictures::take(QStringLiteral("tabbar_my.png"));
    StartUpPictures::take(QStringLiteral("common_logo.png"));
    StartUpPictures::finishRecording();
    EXPECT_FALSE(QFile::exists(list)) << "an unchanged list is left as it is";
}

// The list the disk does not give: a failed read is read again; while every read fails the launch
// decodes as the first one did and leaves its own list for the next, as it does for a list too
// large to be the app's.
TEST(StartUpPicturesTest, AListTheDiskFailsToGiveIsReadAgainOrIsNoList)
{
    const QByteArray kept = "tabbar_my.png\ncommon_logo.png";
    const struct {
        const char* what;
        std::optional<QByteArray> file;
        int failedReads;  // below 0: every one
        QStringList previous;
    } cases[] = {
        {"no list", std::nullopt, 0, {}},
        {"a list", kept, 0, {"tabbar_my.png", "common_logo.png"}},
        {"one failed read", kept, 1, {"tabbar_my.png", "common_logo.png"}},
        {"every read failing", kept, -1, {}},
        {"too large to be the app's", QByteArray(70 * 1024, 'x'), 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        const QString list = home.filePath(QStringLiteral("startUpPictures"));
        if (c.file) {
            QFile file(list);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(*c.file) == c.file->size());
        }
        std::optional<FailingDisk> failing;
        if (c.failedReads != 0)
            failing.emplace(FailingDisk::readsOf("/startUpPictures", EIO, c.failedReads));
        EXPECT_EQ(StartUpPictures::startRecording(list), c.previous);
        failing.reset();
        StartUpPictures::take(QStringLiteral("common_logo.png"));
        StartUpPictures::finishRecording();
        EXPECT_EQ(read(list), QStringLiteral("common_logo.png")) << "this launch's list, for the next";
    }
}

// The main thread takes what the worker decoded, waits for the picture the worker is decoding,
// and decodes itself one the worker has not started, which the worker then skips. What is left
// untaken at the first window is dropped.
TEST(StartUpPicturesTest, MainThreadTakesWaitsOrDecodesItself)
{
    QTemporaryDir home;
    StartUpPictures::startRecording(home.filePath(QStringLiteral("list")));
    QSemaphore started;
    QSemaphore mayFinish;
    QStringList decodedByWorker;
    std::thread worker([&] {
        StartUpPictures::decodeAhead({"first", "second", "third", "unused"}, [&](const QString& name) {
            decodedByWorker.append(name);
            if (name == QLatin1String("second")) {
                started.release();
                mayFinish.acquire();
            }
            return tile(name == QLatin1String("second") ? Qt::blue : Qt::red);
        });
    });
    ASSERT_TRUE(started.tryAcquire(1, 5000));
    // The worker is busy with "second": "third" has not started, so the main thread keeps it.
    EXPECT_FALSE(StartUpPictures::take(QStringLiteral("third")).has_value());
    EXPECT_EQ(StartUpPictures::take(QStringLiteral("first")), tile(Qt::red));
    mayFinish.release();
    EXPECT_EQ(StartUpPictures::take(QStringLiteral("second")), tile(Qt::blue));
    worker.join();
    EXPECT_EQ(decodedByWorker, (QStringList{"first", "second", "unused"}));
    EXPECT_FALSE(StartUpPictures::take(QStringLiteral("first")).has_value()) << "taken once";
    StartUpPictures::finishRecording();
    EXPECT_FALSE(StartUpPictures::take(QStringLiteral("unused")).has_value()) << "dropped at the first window";
}

// A worker that comes to its list only after the first window has painted decodes nothing: no
// one would take those pictures, and they would be held for the whole run.
TEST(StartUpPicturesTest, AWorkerLateForTheFirstWindowDecodesNothing)
{
    QTemporaryDir home;
    StartUpPictures::startRecording(home.filePath(QStringLiteral("list")));
    StartUpPictures::take(QStringLiteral("first"));
    StartUpPictures::finishRecording();
    QStringList decodedByWorker;
    std::thread worker([&] {
        StartUpPictures::decodeAhead({"first", "second"}, [&](const QString& name) {
            decodedByWorker.append(name);
            return tile(Qt::red);
        });
    });
    worker.join();
    EXPECT_TRUE(decodedByWorker.isEmpty());
    EXPECT_FALSE(StartUpPictures::take(QStringLiteral("second")).has_value()) << "nothing held after the first window";
}

// A picture decoded ahead is the one the library would have decoded itself.
TEST(StartUpPicturesTest, PictureDecodedAheadIsTheLibrarysOwn)
{
    QTemporaryDir home;
    StartUpPictures::startRecording(home.filePath(QStringLiteral("list")));
    std::thread worker([] {
        StartUpPictures::decodeAhead({"common_logo.png"}, [](const QString& name) { return ImageLibrary::decode(name); });
    });
    worker.join();
    const QImage early = ImageLibrary::imageNamed(QStringLiteral("common_logo.png"));
    StartUpPictures::finishRecording();
    EXPECT_EQ(early, ImageLibrary::decode(QStringLiteral("common_logo.png")));
    EXPECT_EQ(early.devicePixelRatio(), 2.0);
}

QByteArray sourceOf(const QString& name)
{
    return "bundled " + name.toUtf8();
}

// The pictures of a second launch with the same list are kept decoded: the next launch takes
// them from the pixel file, decodes none of them and writes nothing. A picture whose source
// changed is decoded again, and the file is written anew.
TEST(StartUpPicturesTest, NextLaunchTakesKeptPicturesWithoutDecoding)
{
    QTemporaryDir home;
    const QString list = home.filePath(QStringLiteral("Caches/startUpPictures"));
    const QString pixels = list + QStringLiteral(".pixels");
    // A launch whose main thread decodes both pictures itself.
    const auto decodingLaunch = [&](const StartUpPixelFile::SourceKey& key) {
        StartUpPictures::startRecording(list, key);
        for (const auto& [name, colour] : {std::pair{"sky.png", Qt::blue}, std::pair{"logo.png", Qt::red}}) {
            StartUpPictures::take(QString::fromLatin1(name));
            StartUpPictures::decoded(QString::fromLatin1(name), tile(colour));
        }
        StartUpPictures::finishRecording();
    };
    for (int launch = 1; launch <= 2; ++launch) {
        decodingLaunch(sourceOf);
        EXPECT_EQ(QFile::exists(pixels), launch == 2) << "launch " << launch << ": only a repeated list is kept";
    }

    // Removed once read, the file shows whether the launch writes it again.
    const auto launch = [&](const StartUpPixelFile::SourceKey& key) {
        const QStringList listed = StartUpPictures::startRecording(list, key);
        QStringList decodedByWorker;
        std::thread worker([&] {
            StartUpPictures::decodeAhead(listed, [&](const QString& name) {
                decodedByWorker.append(name);
                return tile(Qt::green);
            });
        });
        worker.join();
        QFile::remove(pixels);
        EXPECT_EQ(StartUpPictures::take(QStringLiteral("sky.png")), tile(Qt::blue));
        const std::optional<QImage> logo = StartUpPictures::take(QStringLiteral("logo.png"));
        StartUpPictures::finishRecording();
        return std::pair{decodedByWorker, logo};
    };

    const auto [unchanged, keptLogo] = launch(sourceOf);
    EXPECT_TRUE(unchanged.isEmpty()) << "decoded: " << unchanged.join(u' ').toStdString();
    EXPECT_EQ(keptLogo, tile(Qt::red));
    EXPECT_FALSE(QFile::exists(pixels)) << "nothing changed, nothing written; the mapping outlives the file";

    decodingLaunch({});
    EXPECT_FALSE(QFile::exists(pixels)) << "without source keys nothing is kept";

    // Written again by a launch that has keys; then the logo's bundled file changes.
    decodingLaunch(sourceOf);
    ASSERT_TRUE(QFile::exists(pixels)) << "the same list, and the file lacked both";
    const auto newLogo = [](const QString& name) {
        return name == QLatin1String("logo.png") ? QByteArray("a new logo") : sourceOf(name);
    };
    const auto [changed, decodedLogo] = launch(newLogo);
    EXPECT_EQ(changed, QStringList{"logo.png"});
    EXPECT_EQ(decodedLogo, tile(Qt::green));
    EXPECT_EQ(StartUpPixelFile::read(pixels, newLogo).value(QStringLiteral("logo.png")), tile(Qt::green))
        << "written again, with the new logo";
}

// Through the library, a kept picture is the one it decodes, at the same size in points.
TEST(StartUpPicturesTest, KeptPictureIsTheLibrarysOwn)
{
    QTemporaryDir home;
    const QString list = home.filePath(QStringLiteral("list"));
    const QString name = QStringLiteral("choice_account");
    for (int launch = 1; launch <= 2; ++launch) {
        StartUpPictures::startRecording(list, &ImageLibrary::sourceKey);
        ASSERT_FALSE(StartUpPictures::take(name).has_value());
        StartUpPictures::decoded(name, ImageLibrary::decode(name));
        StartUpPictures::finishRecording();
    }

    StartUpPictures::startRecording(list, &ImageLibrary::sourceKey);
    const std::optional<QImage> kept = StartUpPictures::take(name);
    StartUpPictures::finishRecording();
    ASSERT_TRUE(kept.has_value());
    const QImage decoded = ImageLibrary::decode(name);
    EXPECT_EQ(*kept, decoded);
    EXPECT_EQ(kept->format(), decoded.format());
    EXPECT_EQ(ImageLibrary::pointSize(*kept), ImageLibrary::pointSize(decoded));
}

} // namespace
