#include "community/ArticleDetailsViewController.h"

#include "community/rules/BannerCarousel.h"
#include "community/rules/ServerValueReader.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/LoadAnimationView.h"
#include "ui/PageBackground.h"
#include "ui/RequestFailView.h"
#include "ui/ShareTool.h"
#include "ui/ShareView.h"

ArticleDetailsViewController::ArticleDetailsViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("ArticleDetailsViewController"));
}

void ArticleDetailsViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    navigationItem()->setRightBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_share.png"), this, [this] { share(); }));

    m_webView = new WebPageView(this);
    m_webView->setObjectName(QStringLiteral("articleWebView"));
    m_webView->setGeometry(0, 0, 320, ScreenProfile::height() - 64);
    m_failView = new RequestFailView;
    m_webView->setFailureView(m_failView);
    m_webView->setDelegate(this);
    m_webView->show();
    const QString link = ServerValueReader::textFrom(m_oneArticle, "link_url");
    // Only web pages open here; anything else is a page that cannot load.
    if (!BannerCarousel::isWebLink(link) || !m_webView->loadRequest(QUrl(link)))
        showRequestFailed();
}

void ArticleDetailsViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void ArticleDetailsViewController::stopOverlay()
{
    if (m_loadAnimationView) {
        m_loadAnimationView->stopAnimating();
        m_loadAnimationView->deleteLater();
    }
}

void ArticleDetailsViewController::showRequestFailed()
{
    stopOverlay();
    m_failView->setParent(m_webView);
    m_failView->setGeometry(m_webView->rect());
    m_failView->show();
    m_failView->raise();
}

void ArticleDetailsViewController::webViewDidStartLoad(WebPageView*)
{
    // One overlay at a time.
    stopOverlay();
    m_loadAnimationView = LoadAnimationView::startCentredOn(this);
    m_loadAnimationView->setObjectName(QStringLiteral("articleLoadAnimation"));
}

void ArticleDetailsViewController::webViewDidFinishLoad(WebPageView*)
{
    stopOverlay();
}

void ArticleDetailsViewController::didFailLoadWithError(WebPageView*, const QString&)
{
    showRequestFailed();
}

void ArticleDetailsViewController::webViewDidRefuseLink(WebPageView*, const QUrl&)
{
    stopOverlay();
}

void ArticleDetailsViewController::share()
{
    ShareView::showInWindow(Window::windowOf(this), 4, this);
}

void ArticleDetailsViewController::shareTo(int target)
{
    QVariantMap article = m_oneArticle;
    if (!m_articleImage.isNull())
        article.insert(QStringLiteral("shareImage"), m_articleImage);
    m_oneArticle = article;
    switch (target) {
    case 1:
        ShareTool::shareToSinaWeiBoWithObject(article, 2);
        break;
    case 2:
        ShareTool::shareToWeiXinFriendsWithObject(article, 2);
        break;
    case 3:
        ShareTool::shareToWeiXinWithObject(article, 2);
        break;
    case 4:
        ShareTool::shareToQQFriendsWithObject(article, 2);
        break;
    default:
        break;
    }
}
