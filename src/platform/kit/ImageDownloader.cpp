#include "platform/kit/ImageDownloader.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/NetworkThreads.h"
#include "platform/foundation/DownloadRules.h"
#include "platform/foundation/HttpReply.h"
#include "platform/foundation/HttpRequest.h"
#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/MainQueue.h"
#include "platform/kit/PictureDecoder.h"
#include "platform/kit/ScreenProfile.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <utility>

namespace {
constexpr int kMemoryCacheKilobytes = 32 * 1024;
constexpr qint64 kDiskCacheBytes = 64LL * 1024 * 1024;
constexpr int kTimeoutMs = 15000;
// Pictures beyond this are refused rather than decoded: no head picture needs more.
constexpr int kMaxPixels = 4096 * 4096;
constexpr qint64 kMaxBytes = 8LL * 1024 * 1024;

ImageDownloader::MovedAddress& movedAddress()
{
    static ImageDownloader::MovedAddress moved;
    return moved;
}
} // namespace

void ImageDownloader::setMovedAddress(MovedAddress moved)
{
    movedAddress() = std::move(moved);
}

ImageDownloader::ImageDownloader(QObject* parent) : QObject(parent)
{
    m_memory.setMaxCost(kMemoryCacheKilobytes);
    resetNetwork();
    AppHome::addResetHandler([this] { resetNetwork(); });
}

ImageDownloader* ImageDownloader::shared()
{
    static ImageDownloader* instance = new ImageDownloader;
    return instance;
}

void ImageDownloader::resetNetwork()
{
    if (m_network)
        m_network->deleteLater();
    m_network = new HttpTransport(this);
    NetworkThreads::track(m_network);
    m_network->setDiskCache(QDir(AppHome::path()).filePath(QStringLiteral("Caches/images")), kDiskCacheBytes);
    m_memory.clear();
    m_failed.clear();
    m_waiting.clear();
}

QSize ImageDownloader::screenPixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    return (QSizeF(ScreenProfile::width, ScreenProfile::height()) * ratio).toSize();
}

QSize ImageDownloader::sizeOrScreen(const QSize& shown)
{
    return shown.isEmpty() ? screenPixels() : shown;
}

QString ImageDownloader::Wanted::key() const
{
    return QStringLiteral("%1x%2 ").arg(shown.width()).arg(shown.height()) + url.toString(QUrl::FullyEncoded);
}

QImage ImageDownloader::cachedImage(const QUrl& url, const QSize& shown) const
{
    const QImage* image = m_memory.object(Wanted{url, sizeOrScreen(shown)}.key());
    return image ? *image : QImage();
}

void ImageDownloader::clearMemory()
{
    m_memory.clear();
}

void ImageDownloader::load(const QUrl& url, Options options, QObject* context, Completion completion,
                           const QSize& shown)
{
    const QList<Waiter> waiter{{context, context != nullptr, std::move(completion)}};
    if (!url.isValid() || url.isEmpty() || url.isRelative()) {
        MainQueue::post([waiter] { deliver(waiter, QImage(), QStringLiteral("no picture address")); });
        return;
    }
    if (!DownloadRules::isDownloadable(url)) {
        MainQueue::post([waiter] { deliver(waiter, QImage(), QStringLiteral("only http and https pictures are loaded")); });
        return;
    }
    if (m_failed.contains(url) && !(options & RetryFailed)) {
        MainQueue::post([waiter] { deliver(waiter, QImage(), QStringLiteral("the address failed before")); });
        return;
    }
    const Wanted wanted{url, sizeOrScreen(shown)};
    if (!(options & RefreshCached)) {
        const QImage cached = cachedImage(url, wanted.shown);
        if (!cached.isNull()) {
            MainQueue::post([waiter, cached] { deliver(waiter, cached, QString()); });
            return;
        }
    }
    const QString key = wanted.key();
    const bool alreadyLoading = m_waiting.contains(key);
    m_waiting[key].append(waiter.first());
    if (!alreadyLoading)
        start(url, wanted, options);
}

void ImageDownloader::start(const QUrl& address, const Wanted& asked, Options options)
{
    HttpRequest request(address);
    request.transferTimeoutMilliseconds = kTimeoutMs;
    request.cacheUse = (options & RefreshCached) ? HttpRequest::CacheUse::PreferNetwork : HttpRequest::CacheUse::PreferCache;
    request.maximumReplyBytes = kMaxBytes;
    request.deadlineMilliseconds = DownloadRules::deadlineMilliseconds();
    HttpReply* reply = m_network->send(request);
    connect(reply, &HttpReply::finished, this, [this, reply, asked, options] { finish(reply, asked, options); });
}

void ImageDownloader::finish(HttpReply* reply, const Wanted& asked, Options options)
{
    reply->deleteLater();
    if (reply->error() == HttpReply::ConnectionRefusedError && reply->requestUrl() == asked.url && movedAddress()) {
        const QUrl moved = movedAddress()(asked.url);
        if (moved.isValid() && moved != asked.url && DownloadRules::isDownloadable(moved)) {
            start(moved, asked, options);
            return;
        }
    }
    QString error;
    if (DownloadRules::wasTooLarge(reply))
        error = QStringLiteral("the picture is too large");
    else if (DownloadRules::wasTooLate(reply))
        error = QStringLiteral("the picture took too long");
    else if (reply->error() != HttpReply::NoError)
        error = reply->errorString();
    if (!error.isEmpty()) {
        decoded(asked, QImage(), error);
        return;
    }
    // Views asking for the picture at this size meanwhile join the waiters of this download.
    PictureDecoder::decode(
        reply->readAll(), this,
        [this, asked](const QImage& image, const QString& why) { decoded(asked, image, why); }, kMaxPixels,
        asked.shown);
}

void ImageDownloader::decoded(const Wanted& wanted, const QImage& image, const QString& error)
{
    if (image.isNull()) {
        m_failed.insert(wanted.url);
    } else {
        m_failed.remove(wanted.url);
        m_memory.insert(wanted.key(), new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    }
    deliver(m_waiting.take(wanted.key()), image, error);
}

void ImageDownloader::deliver(const QList<Waiter>& waiters, const QImage& image, const QString& error)
{
    for (const Waiter& waiter : waiters)
        if ((!waiter.guarded || waiter.context) && waiter.completion)
            waiter.completion(image, error);
}
