// Every answer of the API has a size bound and a deadline: a server that promises a gigabyte,
// streams without end or drips a byte at a time ends the request as a lost connection does,
// and the app stops reading it. So do the pictures, web pages and holiday splash the app
// downloads: a host that sends a byte now and then, never silent for long, ends by the deadline.
#include "ClientTestFixture.h"

#include "api/HolidaySplashDownload.h"
#include "api/QuenvarClient.h"
#include "platform/foundation/DownloadRules.h"
#include "platform/foundation/HttpReply.h"
#include "platform/foundation/Json.h"
#include "platform/kit/ImageDownloader.h"
#include "platform/kit/WebPageView.h"
#include "store/QuenvarUserDefault.h"
#include "support/DownloadTestHelpers.h"

#include <QElapsedTimer>

#include <optional>

#include <vector>

namespace {

const QString path = QStringLiteral("/api/v5/bounded.json");

QByteArray envelopeBytes(qsizetype padding = 0)
{
    QByteArray body = Json::serialize(QVariantMap{{"status", QVariantMap{{"code", 20000}}},
                                                  {"data", QVariantMap{{"id", 7}}}});
    // Spaces a JSON reader skips, to make the answer as long as a case needs.
    body.insert(1, QByteArray(padding, ' '));
    return body;
}

struct BoundCase {
    const char* name;
    ScriptedReply reply;
    qint64 maximumBytes;
    int deadlineMilliseconds;
    // NoError: the answer is taken.
    HttpReply::Error error;
};

std::ostream& operator<<(std::ostream& os, const BoundCase& c)
{
    return os << c.name;
}

std::vector<BoundCase> boundCases()
{
    const int longDeadline = 60000;
    return {
        {"AGigabyteAnnounced", ScriptedReply::raw(200, "application/json", envelopeBytes(64 * 1024))
                                   .announcing(qint64(1) << 30).dripping(64 * 1024, 50, true),
         HttpSession::defaultMaximumReplyBytes, longDeadline, HttpReply::UnknownNetworkError},
        {"AnEndlessStreamWithoutLength", ScriptedReply::raw(200, "application/json", envelopeBytes(64 * 1024))
                                             .announcing(-2).dripping(64 * 1024, 5, true),
         1024 * 1024, longDeadline, HttpReply::UnknownNetworkError},
        {"OneByteAtATime", ScriptedReply::raw(200, "application/json", envelopeBytes(4000)).dripping(1, 100),
         HttpSession::defaultMaximumReplyBytes, 1500, HttpReply::TimeoutError},
        {"HeadOnlyThenSilenceBelowTheTransferTimeout",
         ScriptedReply::raw(200, "application/json", envelopeBytes()).announcing(4096).dripping(1, 5000),
         HttpSession::defaultMaximumReplyBytes, 1500, HttpReply::TimeoutError},
        {"AnAnswerWithinBoth", ScriptedReply::raw(200, "application/json", envelopeBytes(512 * 1024)),
         1024 * 1024, 10000, HttpReply::NoError},
        {"ALengthOfExactlyTheBound", ScriptedReply::raw(200, "application/json", envelopeBytes(1000)),
         qint64(envelopeBytes(1000).size()), 10000, HttpReply::NoError},
    };
}

class AnswerBounds : public ClientTest, public ::testing::WithParamInterface<BoundCase>
{
};

} // namespace

TEST_P(AnswerBounds, AnAnswerPastItsBytesOrItsDeadlineFailsAsALostConnection)
{
    const BoundCase& c = GetParam();
    HttpSession::setBounds(c.maximumBytes, c.deadlineMilliseconds);
    server->on("GET", path, c.reply);

    ClientCompletionRecorder recorder;
    QVariantMap params;
    QuenvarClient::sharedClient()->getWithUrl(QStringLiteral("v5/bounded.json"), params, recorder.block());
    // Far below what the stream would take: a gigabyte at 1.3 MB/s, a 4 kB drip at 10 B/s.
    ASSERT_TRUE(recorder.wait(20000));

    if (c.error == HttpReply::NoError) {
        EXPECT_FALSE(recorder.error().has_value()) << recorder.error()->localizedDescription().toStdString();
        EXPECT_EQ(recorder.result(), (QVariantMap{{"id", qint64(7)}}));
        return;
    }
    ASSERT_TRUE(recorder.error().has_value());
    EXPECT_EQ(recorder.error()->domain(), ClientError::networkErrorDomain());
    EXPECT_EQ(recorder.error()->code(), c.error);
    EXPECT_FALSE(recorder.result().isValid());
}

INSTANTIATE_TEST_SUITE_P(Servers, AnswerBounds, ::testing::ValuesIn(boundCases()),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Started at an address, a download answers through its poll: nothing while under way, then
// whether it took what came in.
using DownloadPoll = std::function<std::optional<bool>()>;

struct DownloadCase {
    const char* name;
    QByteArray contentType;
    QByteArray body;
    std::function<DownloadPoll(const QUrl& url)> start;
};

std::ostream& operator<<(std::ostream& os, const DownloadCase& c)
{
    return os << c.name;
}

class PageOutcome : public WebPageViewDelegate
{
public:
    void webViewDidFinishLoad(WebPageView*) override { outcome = true; }
    void didFailLoadWithError(WebPageView*, const QString&) override { outcome = false; }
    std::optional<bool> outcome;
};

std::vector<DownloadCase> downloadCases()
{
    return {
        {"APicture", "image/png", DownloadTestHelpers::pngOf(Qt::red, 40),
         [](const QUrl& url) -> DownloadPoll {
             auto outcome = std::make_shared<std::optional<bool>>();
             ImageDownloader::shared()->load(url, ImageDownloader::RetryFailed, nullptr,
                                             [outcome](const QImage& image, const QString&) { *outcome = !image.isNull(); });
             return [outcome] { return *outcome; };
         }},
        {"AWebPage", "text/html; charset=utf-8", QByteArray("<html><body><p>") + QByteArray(3000, 'a') + "</p></body></html>",
         [](const QUrl& url) -> DownloadPoll {
             auto view = std::make_shared<WebPageView>();
             auto delegate = std::make_shared<PageOutcome>();
             view->setDelegate(delegate.get());
             view->loadRequest(url);
             return [view, delegate] { return delegate->outcome; };
         }},
        {"TheHolidaySplash", "image/png", DownloadTestHelpers::pngOf(Qt::green, 40),
         [](const QUrl& url) -> DownloadPoll {
             QuenvarUserDefault::saveHolidayImageAndShowTime(QVariantMap{{"file_url", "pending"}});
             HolidaySplashDownload::start(url.toString());
             return [url]() -> std::optional<bool> {
                 const QString recorded = QuenvarUserDefault::getHolidayImageAndShowTime().value("file_url").toString();
                 if (recorded == QLatin1String("pending"))
                     return std::nullopt;
                 return recorded == url.toString();
             };
         }},
    };
}

class DownloadBounds : public ClientTest, public ::testing::WithParamInterface<DownloadCase>
{
};

} // namespace

TEST_P(DownloadBounds, ADownloadEndsByItsDeadlineHoweverOftenItsBytesComeAndOneWithinItIsTaken)
{
    const DownloadCase& c = GetParam();
    DownloadRules::setDeadlineMilliseconds(1500);
    // A byte every 100 ms, never silent near the 15 s without a byte that end a download
    // otherwise; the whole would take seven minutes.
    server->on("GET", "/dripping", ScriptedReply::raw(200, c.contentType, c.body).dripping(1, 100));
    server->on("GET", "/whole", ScriptedReply::raw(200, c.contentType, c.body));

    QElapsedTimer clock;
    clock.start();
    const DownloadPoll dripping = c.start(QUrl(server->url("/dripping")));
    ASSERT_TRUE(DownloadTestHelpers::waitUntil([&] { return dripping().has_value(); }, 20000));
    EXPECT_FALSE(*dripping()) << "what came by the deadline is not taken in";
    EXPECT_GE(clock.elapsed(), 1400);

    const DownloadPoll whole = c.start(QUrl(server->url("/whole")));
    ASSERT_TRUE(DownloadTestHelpers::waitUntil([&] { return whole().has_value(); }, 20000));
    EXPECT_TRUE(*whole());
}

INSTANTIATE_TEST_SUITE_P(Downloads, DownloadBounds, ::testing::ValuesIn(downloadCases()),
                         [](const auto& info) { return std::string(info.param.name); });
