#include "ui/ImageLibrary.h"
#include "ui/StartUpPictures.h"

#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
