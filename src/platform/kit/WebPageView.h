#pragma once

#include "platform/kit/DelegatePointer.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>

class LoadFailureView;
class HttpReply;
class HttpTransport;
struct HttpRequest;
class QTextBrowser;
class WebPageBrowser;
class WebPageView;

// Told about a web page view's loads. Every call is optional.
class WebPageViewDelegate : public KitDelegate
{
public:
    virtual ~WebPageViewDelegate() = default;
    // Asked before a page (the first one or a tapped link) is fetched; false keeps the page.
    virtual bool shouldStartLoadWithRequest(WebPageView*, const QUrl&) { return true; }
    virtual void webViewDidStartLoad(WebPageView*) {}
    virtual void webViewDidFinishLoad(WebPageView*) {}
    virtual void didFailLoadWithError(WebPageView*, const QString&) {}
    // A link that is not a web address was tapped and not followed.
    virtual void webViewDidRefuseLink(WebPageView*, const QUrl&) {}
};

// A web page, fetched with an HttpTransport and shown by a QTextBrowser, pictures included
// as they arrive. Only http and https addresses are fetched, for pages, links and pictures alike;
// other links are refused (and reported), and local files are never read. Pages and pictures
// over 8 MB, or not whole by their deadline (DownloadRules::deadlineMilliseconds), are not taken in. While a page loads a spinner turns; a failed load stops it and
// shows the failure panel, whose reload button tries the page again. A finger drags the page to
// scroll it, without scroll bars; only a tap follows a link.
class WebPageView : public QWidget
{
    Q_OBJECT
public:
    explicit WebPageView(QWidget* parent = nullptr);
    ~WebPageView() override;

    // False, fetching nothing, for an address that is not http or https.
    bool loadRequest(const QUrl& url);
    void reload();
    void stopLoading();
    bool isLoading() const;
    QUrl url() const { return m_url; }
    QString title() const;

    // Not owned.
    void setDelegate(WebPageViewDelegate* delegate) { m_delegate = delegate; }
    // The transport the view fetches with (its own unless given; not owned when given).
    void setTransport(HttpTransport* transport);

    QTextBrowser* browser() const;
    LoadFailureView* failureView() const { return m_failure; }
    // Puts another failure panel (the app's own look) in place of the kit's; takes ownership.
    void setFailureView(LoadFailureView* view);
    bool isSpinning() const;

    static bool isWebAddress(const QUrl& url);
    static constexpr int timeoutMilliseconds = 30000;
    // A page or picture beyond this is not taken in.
    static constexpr qint64 maximumBytes = 8LL * 1024 * 1024;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class WebPageBrowser;

    // A page or picture request within the view's bounds: safe redirects, its size and deadline.
    static HttpRequest boundedRequest(const QUrl& url);
    void start(const QUrl& url);
    void pageArrived(HttpReply* reply);
    void fail(const QString& error);
    void linkTapped(const QUrl& link);
    QVariant picture(const QUrl& address);
    void pictureArrived(HttpReply* reply, const QUrl& address);
    void setSpinning(bool spinning);

    WebPageBrowser* m_browser;
    LoadFailureView* m_failure;
    QPointer<HttpTransport> m_network;
    HttpTransport* m_ownNetwork = nullptr;
    QPointer<HttpReply> m_page;
    QList<QPointer<HttpReply>> m_pictureReplies;
    QHash<QUrl, QVariant> m_pictures;
    QSet<QUrl> m_requestedPictures;
    DelegatePointer<WebPageViewDelegate> m_delegate;
    QUrl m_url;
    QWidget* m_spinnerHost = nullptr;
};
