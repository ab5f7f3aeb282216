// The API's server hands out its pictures at the port it answered on then; on its next run it
// answers on another. A picture it still holds is loaded from where it answers now, while an
// address that answers, or one of another host, is asked as it is.
#include "ClientTestFixture.h"

#include "platform/kit/ImageDownloader.h"
#include "support/DownloadTestHelpers.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

#include <optional>

namespace {

// A port of this machine that nothing listens on.
quint16 refusingPort()
{
    QTcpServer listener;
    listener.listen(QHostAddress::LocalHost);
    return listener.serverPort();
}

// Whether the picture at `address` loads, asked as a view asks it.
std::optional<bool> loads(const QUrl& address)
{
    std::optional<bool> loaded;
    ImageDownloader::shared()->load(address, ImageDownloader::RetryFailed | ImageDownloader::RefreshCached, nullptr,
                                    [&loaded](const QImage& image, const QString&) { loaded = !image.isNull(); });
    QTest::qWaitFor([&] { return loaded.has_value(); }, 10000);
    return loaded;
}

int requestsFor(const TestHttpServer& server, const QString& path)
{
    int count = 0;
    for (const RecordedRequest& request : server.requests())
        count += request.path == path ? 1 : 0;
    return count;
}

} // namespace

using OwnServerPicturesTest = ClientTest;

TEST_F(OwnServerPicturesTest, APictureOfTheServersEarlierPortLoadsFromWhereItAnswersNow)
{
    const QString path = QStringLiteral("/files/avatars/head.png");
    server->on("GET", path, ScriptedReply::raw(200, "image/png", DownloadTestHelpers::pngOf(Qt::red, 40)));
    const quint16 earlier = refusingPort();

    EXPECT_EQ(loads(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(earlier).arg(path))), std::optional<bool>(true));
    EXPECT_EQ(requestsFor(*server, path), 1);

    // Another host is not the API's, even with nothing at its port.
    EXPECT_EQ(loads(QUrl(QStringLiteral("http://127.0.0.2:%1%2").arg(earlier).arg(path))), std::optional<bool>(false));
    EXPECT_EQ(requestsFor(*server, path), 1);

    // A server of the API's host that answers keeps its pictures.
    TestHttpServer other;
    other.on("GET", path, ScriptedReply::raw(200, "image/png", DownloadTestHelpers::pngOf(Qt::blue, 40)));
    EXPECT_EQ(loads(QUrl(other.url(path))), std::optional<bool>(true));
    EXPECT_EQ(requestsFor(other, path), 1);
    EXPECT_EQ(requestsFor(*server, path), 1);
}
