#include "platform/kit/ImageDownloader.h"
#include "platform/kit/ImageView.h"

#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "support/TestHttpServer.h"
#include "support/DownloadTestHelpers.h"

#include <gtest/gtest.h>

namespace {

using DownloadTestHelpers::waitUntil;

QByteArray png(const QColor& color)
{
    return DownloadTestHelpers::pngOf(color, 8);
}

TEST(ImageDownloaderTest, FailedAddressesAreRetriedOnlyWhenAsked)
{
    TestHttpServer server;
    const QUrl url(server.url("/late.png"));
    ImageDownloader* downloader = ImageDownloader::shared();

    QString error;
    bool done = false;
    downloader->load(url, ImageDownloader::None, nullptr, [&](const QImage& image, const QString& e) {
        EXPECT_TRUE(image.isNull());
        error = e;
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(downloader->hasFailed(url));

    server.on("GET", "/late.png", ScriptedReply::raw(200, "image/png", png(Qt::red)));
    done = false;
    downloader->load(url, ImageDownloader::None, nullptr, [&](const QImage&, const QString&) { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(server.requests().size(), 1) << "a failed address is not asked again";

    QImage loaded;
    downloader->load(url, ImageDownloader::RetryFailed, nullptr, [&](const QImage& image, const QString&) {
        loaded = image;
    });
    ASSERT_TRUE(waitUntil([&] { return !loaded.isNull(); }));
    EXPECT_EQ(loaded.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_FALSE(downloader->hasFailed(url));
}

TEST(ImageDownloaderTest, OnlyWebPicturesWithinTheSizeCapAreLoaded)
{
    // A server-given address must not read a local file, however it is spelled.
    const QString local = TestEnvironment::homePath() + QStringLiteral("/private.png");
    ASSERT_TRUE(QImage::fromData(png(Qt::red)).save(local));
    TestHttpServer server;
    server.on("GET", "/huge.png", ScriptedReply::raw(200, "image/png", png(Qt::red) + QByteArray(9 * 1024 * 1024, '\0')));
    const QUrl refused[] = {QUrl::fromLocalFile(local), QUrl(QStringLiteral("FILE://") + local),
                            QUrl(QStringLiteral("qrc:/images/logo.png")), QUrl(QStringLiteral("ftp://example.org/a.png")),
                            QUrl(server.url("/huge.png"))};
    for (const QUrl& url : refused) {
        bool done = false;
        QImage image;
        QString error;
        ImageDownloader::shared()->load(url, ImageDownloader::None, nullptr, [&](const QImage& i, const QString& e) {
            image = i;
            error = e;
            done = true;
        });
        ASSERT_TRUE(waitUntil([&] { return done; })) << url.toString().toStdString();
        EXPECT_TRUE(image.isNull()) << url.toString().toStdString();
        EXPECT_FALSE(error.isEmpty()) << url.toString().toStdString();
    }
}

TEST(ImageDownloaderTest, SameAddressIsFetchedOnceThenServedFromMemory)
{
    TestHttpServer server;
    server.on("GET", "/a.png", ScriptedReply::raw(200, "image/png", png(Qt::blue)).after(100));
    const QUrl url(server.url("/a.png"));
    int answers = 0;
    for (int i = 0; i < 3; ++i)
        ImageDownloader::shared()->load(url, ImageDownloader::None, nullptr, [&](const QImage& image, const QString&) {
            EXPECT_FALSE(image.isNull());
            ++answers;
        });
    ASSERT_TRUE(waitUntil([&] { return answers == 3; }));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_FALSE(ImageDownloader::shared()->cachedImage(url).isNull());
}

TEST(ImageDownloaderTest, LaterLoadOfAViewWinsAndBadDataIsAFailure)
{
    TestHttpServer server;
    server.on("GET", "/slow.png", ScriptedReply::raw(200, "image/png", png(Qt::red)).after(300));
    server.on("GET", "/fast.png", ScriptedReply::raw(200, "image/png", png(Qt::green)));
    server.on("GET", "/text.png", ScriptedReply::raw(200, "image/png", "not a picture"));

    ImageView view;
    view.setImageWithURL(QUrl(server.url("/slow.png")));
    view.setImageWithURL(QUrl(server.url("/fast.png")));
    ASSERT_TRUE(server.waitForRequests(2));
    // Both pictures loaded (each is handed to its views as it is kept), in whichever order they
    // came: the view shows the one it asked for last.
    ASSERT_TRUE(waitUntil([&] {
        return !ImageDownloader::shared()->cachedImage(QUrl(server.url("/slow.png"))).isNull()
               && !ImageDownloader::shared()->cachedImage(QUrl(server.url("/fast.png"))).isNull();
    }));
    EXPECT_EQ(view.image().pixelColor(0, 0), QColor(Qt::green));

    QString error;
    ImageView other;
    other.setImageWithURL(QUrl(server.url("/text.png")), QImage(), ImageDownloader::None,
                          [&](const QImage&, const QString& e) { error = e; });
    ASSERT_TRUE(waitUntil([&] { return !error.isEmpty(); }));
    EXPECT_TRUE(other.image().isNull());
}


// A view laid out at its frame gets the picture at that frame's pixels, one not laid out at the
// screen's; each size is kept apart in memory, so a thumbnail never stands in for a full view.
TEST(ImageDownloaderTest, APictureComesAtTheSizeOfTheViewShowingIt)
{
    TestHttpServer server;
    server.on("GET", "/photo.png", ScriptedReply::raw(200, "image/png", DownloadTestHelpers::pngOf(Qt::darkGreen, 2048)));
    const QUrl url(server.url("/photo.png"));

    ImageView thumbnail;
    thumbnail.setGeometry(0, 0, 75, 75);
    const QSize thumbnailPixels = (QSizeF(75, 75) * thumbnail.devicePixelRatioF()).toSize();
    thumbnail.setImageWithURL(url);
    ASSERT_TRUE(waitUntil([&] { return thumbnail.image().size() == thumbnailPixels; }))
        << thumbnail.image().size().width() << "x" << thumbnail.image().size().height();
    EXPECT_EQ(thumbnail.image().pixelColor(10, 10), QColor(Qt::darkGreen));

    ImageView unplaced;
    unplaced.setImageWithURL(url);
    const QSize screen = ImageDownloader::screenPixels();
    const int side = qMax(screen.width(), screen.height());
    ASSERT_TRUE(waitUntil([&] { return unplaced.image().size() == QSize(side, side); }))
        << unplaced.image().size().width() << "x" << unplaced.image().size().height();

    EXPECT_EQ(ImageDownloader::shared()->cachedImage(url, thumbnailPixels).size(), thumbnailPixels);
    EXPECT_EQ(ImageDownloader::shared()->cachedImage(url).size(), QSize(side, side));
}

} // namespace
