#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <functional>
#include <memory>

class HttpReply;
class HttpTransport;

// Downloads pictures for image views and buttons (at most 8 MB each, whole by their deadline:
// DownloadRules::deadlineMilliseconds), decodes them off the main thread, keeps recent
// ones in memory and responses on disk under the app's home. Main thread only; completions arrive on the main thread and never
// inside the caller's frame.
class ImageDownloader : public QObject
{
    Q_OBJECT
public:
    enum Option {
        None = 0,
        RetryFailed = 1,     // try again an address that failed before
        RefreshCached = 2,   // ask the server even when a cached copy exists
    };
    Q_DECLARE_FLAGS(Options, Option)

    using Completion = std::function<void(const QImage& image, const QString& error)>;

    static ImageDownloader* shared();

    // With a context, the completion is dropped when the context is gone by then.
    void load(const QUrl& url, Options options, QObject* context, Completion completion);

    // Where a picture may have moved when its address refuses the connection (its server now
    // answers on another port); an empty address when nowhere. None by default.
    using MovedAddress = std::function<QUrl(const QUrl& refused)>;
    static void setMovedAddress(MovedAddress moved);

    QImage cachedImage(const QUrl& url) const;
    bool hasFailed(const QUrl& url) const { return m_failed.contains(url); }
    void clearMemory();

private:
    explicit ImageDownloader(QObject* parent = nullptr);
    struct Waiter {
        QPointer<QObject> context;
        bool guarded = false;  // a context was given: drop the completion once it is gone
        Completion completion;
    };
    void resetNetwork();
    // Downloads `address` for the waiters of `asked` (the same address, or where it moved).
    void start(const QUrl& address, const QUrl& asked, Options options);
    void finish(HttpReply* reply, const QUrl& asked, Options options);
    void decoded(const QUrl& url, const QImage& image, const QString& error);
    static void deliver(const QList<Waiter>& waiters, const QImage& image, const QString& error);

    HttpTransport* m_network = nullptr;
    mutable QCache<QUrl, QImage> m_memory;
    QSet<QUrl> m_failed;
    QHash<QUrl, QList<Waiter>> m_waiting;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ImageDownloader::Options)
