#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QUrl>

#include <functional>
#include <memory>

class HttpReply;
class HttpTransport;

// Downloads pictures for image views and buttons (at most 8 MB each, whole by their deadline:
// DownloadRules::deadlineMilliseconds), decodes them off the main thread at the size they are
// shown (the whole screen where no size is given), keeps recent ones in memory (32 MB of them)
// and responses on disk under the app's home. Main thread only; completions arrive on the main thread and never
// inside the caller's frame.
class ImageDownloader : public QObject
{
    Q_OBJECT
public:
    enum Option {
        None = 0,
        RetryFailed = 1,     // try again an address that failed before
        RefreshCached = 2,   // ask the server even when a cached copy exists
        AtScreenSize = 4,    // for a view whose picture is also kept or sent on: the screen's size, not the view's
    };
    Q_DECLARE_FLAGS(Options, Option)

    using Completion = std::function<void(const QImage& image, const QString& error)>;

    static ImageDownloader* shared();

    // With a context, the completion is dropped when the context is gone by then. `shown` is the
    // size in device pixels the picture is drawn on; the picture comes no larger than it takes to
    // cover it (PictureDecoder::sizeToShow). An empty size: the screen's.
    void load(const QUrl& url, Options options, QObject* context, Completion completion,
              const QSize& shown = QSize());
    // The device pixels of the whole phone screen.
    static QSize screenPixels();

    // Where a picture may have moved when its address refuses the connection (its server now
    // answers on another port); an empty address when nowhere. None by default.
    using MovedAddress = std::function<QUrl(const QUrl& refused)>;
    static void setMovedAddress(MovedAddress moved);

    // The picture kept in memory for `url` at the size `shown` asks (the screen's when empty).
    QImage cachedImage(const QUrl& url, const QSize& shown = QSize()) const;
    bool hasFailed(const QUrl& url) const { return m_failed.contains(url); }
    void clearMemory();

private:
    explicit ImageDownloader(QObject* parent = nullptr);
    struct Waiter {
        QPointer<QObject> context;
        bool guarded = false;  // a context was given: drop the completion once it is gone
        Completion completion;
    };
    // A picture at one size: what is waited for and kept in memory.
    struct Wanted {
        QUrl url;
        QSize shown;
        QString key() const;
    };
    static QSize sizeOrScreen(const QSize& shown);
    void resetNetwork();
    // Downloads `address` for the waiters of `asked` (the same address, or where it moved).
    void start(const QUrl& address, const Wanted& asked, Options options);
    void finish(HttpReply* reply, const Wanted& asked, Options options);
    void decoded(const Wanted& wanted, const QImage& image, const QString& error);
    static void deliver(const QList<Waiter>& waiters, const QImage& image, const QString& error);

    HttpTransport* m_network = nullptr;
    mutable QCache<QString, QImage> m_memory;
    QSet<QUrl> m_failed;
    QHash<QString, QList<Waiter>> m_waiting;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ImageDownloader::Options)
