#include "platform/kit/WebPageView.h"

#include "platform/foundation/DownloadRules.h"
#include "platform/foundation/HttpReply.h"
#include "platform/foundation/HttpRequest.h"
#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/NetworkThreads.h"
#include "platform/kit/HeldPress.h"
#include "platform/kit/LoadFailureView.h"
#include "platform/kit/PictureDecoder.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/ScrollAreaDragging.h"
#include "platform/kit/TouchCancellable.h"

#include <QImage>
#include <QMouseEvent>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>

// The browser asks the view for every picture instead of reading files or addresses itself. A
// finger drags the page to scroll it; only a tap follows a link, and dragging selects nothing.
class WebPageBrowser : public QTextBrowser, public TouchCancellable
{
public:
    WebPageBrowser(WebPageView* owner) : QTextBrowser(owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("webPageBrowser"));
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameShape(QFrame::NoFrame);
        setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        ScrollAreaDragging::attach(this);
    }

    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type == QTextDocument::ImageResource)
            return m_owner->picture(document()->baseUrl().resolved(name));
        return QVariant();  // style sheets and frames are not fetched
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            QTextBrowser::mousePressEvent(event);
            return;
        }
        m_heldPress.hold(*event);
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton)) {
            QTextBrowser::mouseMoveEvent(event);
            return;
        }
        m_heldPress.moved(*event);
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            QTextBrowser::mouseReleaseEvent(event);
            return;
        }
        event->accept();
        if (const std::unique_ptr<QMouseEvent> press = m_heldPress.takeTap(*event, viewport()->rect())) {
            QTextBrowser::mousePressEvent(press.get());
            QTextBrowser::mouseReleaseEvent(event);
        }
    }
    void touchCancelled() override { m_heldPress.cancel(); }

private:
    WebPageView* m_owner;
    HeldPress m_heldPress;
};

WebPageView::WebPageView(QWidget* parent)
    : QWidget(parent), m_browser(new WebPageBrowser(this)), m_failure(new LoadFailureView(this))
{
    setObjectName(QStringLiteral("webPageView"));
    m_failure->hide();
    connect(m_failure, &LoadFailureView::reloadRequested, this, &WebPageView::reload);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &WebPageView::linkTapped);
    m_spinnerHost = new QWidget(this);
    m_spinnerHost->setObjectName(QStringLiteral("webPageSpinnerHost"));
    m_spinnerHost->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinnerHost->hide();
}

WebPageView::~WebPageView()
{
    stopLoading();
}

bool WebPageView::isWebAddress(const QUrl& url)
{
    return DownloadRules::isDownloadable(url);
}

void WebPageView::setTransport(HttpTransport* transport)
{
    m_network = transport;
}

QTextBrowser* WebPageView::browser() const
{
    return m_browser;
}

QString WebPageView::title() const
{
    return m_browser->documentTitle();
}

void WebPageView::setFailureView(LoadFailureView* view)
{
    if (!view || view == m_failure)
        return;
    const bool shown = m_failure->isVisible();
    delete m_failure;
    m_failure = view;
    view->setParent(this);
    view->setGeometry(rect());
    view->setVisible(shown);
    connect(view, &LoadFailureView::reloadRequested, this, &WebPageView::reload);
}

bool WebPageView::isLoading() const
{
    return !m_page.isNull();
}

bool WebPageView::isSpinning() const
{
    return ProgressHUD::HUDForView(m_spinnerHost) != nullptr;
}

void WebPageView::setSpinning(bool spinning)
{
    if (spinning) {
        m_spinnerHost->setGeometry(rect());
        m_spinnerHost->show();
        m_spinnerHost->raise();
        if (!ProgressHUD::HUDForView(m_spinnerHost))
            ProgressHUD::showHUDAddedTo(m_spinnerHost, false);
    } else {
        while (ProgressHUD::hideHUDForView(m_spinnerHost, false)) {
        }
        m_spinnerHost->hide();
    }
}

bool WebPageView::loadRequest(const QUrl& url)
{
    if (!isWebAddress(url)) {
        if (m_delegate)
            m_delegate->webViewDidRefuseLink(this, url);
        return false;
    }
    if (m_delegate && !m_delegate->shouldStartLoadWithRequest(this, url))
        return false;
    start(url);
    return true;
}

void WebPageView::reload()
{
    if (isWebAddress(m_url))
        start(m_url);
}

void WebPageView::stopLoading()
{
    if (m_page) {
        HttpReply* page = m_page;
        m_page = nullptr;
        page->disconnect(this);
        page->abort();
        page->deleteLater();
    }
    for (const auto& reply : std::as_const(m_pictureReplies)) {
        if (reply) {
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }
    m_pictureReplies.clear();
    if (m_spinnerHost)
        setSpinning(false);
}

HttpRequest WebPageView::boundedRequest(const QUrl& url)
{
    HttpRequest request(url);
    request.transferTimeoutMilliseconds = timeoutMilliseconds;
    request.maximumReplyBytes = maximumBytes;
    request.deadlineMilliseconds = DownloadRules::deadlineMilliseconds();
    return request;
}

void WebPageView::start(const QUrl& url)
{
    stopLoading();
    m_url = url;
    if (!m_network) {
        if (!m_ownNetwork) {
            m_ownNetwork = new HttpTransport(this);
            NetworkThreads::track(m_ownNetwork);
        }
        m_network = m_ownNetwork;
    }
    m_page = m_network->send(boundedRequest(url));
    HttpReply* reply = m_page;
    connect(reply, &HttpReply::finished, this, [this, reply] { pageArrived(reply); });
    m_failure->hide();
    setSpinning(true);
    if (m_delegate)
        m_delegate->webViewDidStartLoad(this);
}

void WebPageView::pageArrived(HttpReply* reply)
{
    reply->deleteLater();
    if (reply != m_page)
        return;
    m_page = nullptr;
    const int status = reply->httpStatus().toInt();
    if (DownloadRules::wasTooLarge(reply)) {
        fail(QStringLiteral("the page is too large"));
        return;
    }
    if (DownloadRules::wasTooLate(reply)) {
        fail(QStringLiteral("the page took too long"));
        return;
    }
    if (reply->error() != HttpReply::NoError || status >= 400) {
        fail(status >= 400 ? QStringLiteral("HTTP %1").arg(status) : reply->errorString());
        return;
    }
    const QUrl finalUrl = reply->url();
    if (!isWebAddress(finalUrl)) {
        fail(QStringLiteral("unsupported address"));
        return;
    }
    const QByteArray body = reply->readAll();
    const QString contentType = QString::fromLatin1(reply->rawHeader("Content-Type")).toLower();
    m_url = finalUrl;
    m_pictures.clear();
    m_requestedPictures.clear();
    m_browser->document()->setBaseUrl(finalUrl);
    if (contentType.startsWith(QLatin1String("text/plain"))) {
        m_browser->setPlainText(QString::fromUtf8(body));
    } else {
        QStringDecoder decoder = QStringDecoder::decoderForHtml(body);
        const QString html = decoder.isValid() ? decoder.decode(body) : QString::fromUtf8(body);
        m_browser->setHtml(html);
    }
    setSpinning(false);
    m_failure->hide();
    m_browser->show();
    if (m_delegate)
        m_delegate->webViewDidFinishLoad(this);
}

void WebPageView::fail(const QString& error)
{
    setSpinning(false);
    m_failure->setGeometry(rect());
    m_failure->show();
    m_failure->raise();
    if (m_delegate)
        m_delegate->didFailLoadWithError(this, error);
}

void WebPageView::linkTapped(const QUrl& link)
{
    const QUrl target = m_url.resolved(link);
    if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment()) {
        m_browser->scrollToAnchor(link.fragment());
        return;
    }
    loadRequest(target);
}

QVariant WebPageView::picture(const QUrl& address)
{
    if (m_pictures.contains(address))
        return m_pictures.value(address);
    if (!isWebAddress(address) || m_requestedPictures.contains(address) || !m_network)
        return QVariant();
    m_requestedPictures.insert(address);
    HttpReply* reply = m_network->send(boundedRequest(address));
    m_pictureReplies.append(reply);
    connect(reply, &HttpReply::finished, this, [this, reply, address] { pictureArrived(reply, address); });
    return QVariant();
}

void WebPageView::pictureArrived(HttpReply* reply, const QUrl& address)
{
    reply->deleteLater();
    m_pictureReplies.removeAll(reply);
    if (reply->error() != HttpReply::NoError)
        return;  // a broken picture stays a gap, the page stays
    // No picture of a page is drawn wider than the page: it is decoded no larger.
    const int pageWidth = testAttribute(Qt::WA_Resized) ? width() : ScreenProfile::width;
    const QSize shown = (QSizeF(pageWidth, pageWidth) * devicePixelRatioF()).toSize();
    PictureDecoder::decode(reply->readAll(), this, [this, address](const QImage& image, const QString&) {
        // A page loaded since asks for its own pictures.
        if (image.isNull() || !m_requestedPictures.contains(address))
            return;
        m_pictures.insert(address, image);
        // The document asks again on its next layout and now gets the picture.
        QTextDocument* document = m_browser->document();
        document->markContentsDirty(0, document->characterCount());
        m_browser->viewport()->update();
    }, PictureDecoder::defaultMaximumPixels, shown);
}

void WebPageView::resizeEvent(QResizeEvent*)
{
    m_browser->setGeometry(rect());
    m_failure->setGeometry(rect());
    m_spinnerHost->setGeometry(rect());
}
