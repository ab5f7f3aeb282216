#pragma once

#include "platform/kit/WebPageView.h"
#include "ui/LoadAnimationView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/ShareViewDelegate.h"

#include <QImage>
#include <QPointer>
#include <QVariantMap>

class RequestFailView;

// An article of the community home: its web page ("link_url", web addresses only) with the
// loading overlay while it loads, and sharing to Weibo, WeChat and QQ.
class ArticleDetailsViewController : public QuenvarBaseViewController,
                                    public ShareViewDelegate,
                                    private WebPageViewDelegate
{
    Q_OBJECT
public:
    explicit ArticleDetailsViewController(QWidget* parent = nullptr);

    const QVariantMap& oneArticle() const { return m_oneArticle; }
    void setOneArticle(const QVariantMap& article) { m_oneArticle = article; }
    const QImage& articleImage() const { return m_articleImage; }
    void setArticleImage(const QImage& image) { m_articleImage = image; }

    void viewDidLoad() override;
    void share();
    // 1 Sina Weibo, 2 WeChat moments, 3 a WeChat friend, 4 a QQ friend; others send nothing.
    void shareTo(int target) override;

    WebPageView* webView() const { return m_webView; }
    LoadAnimationView* loadAnimationView() const { return m_loadAnimationView; }

private:
    void back();
    void stopOverlay();
    void showRequestFailed();

    void webViewDidStartLoad(WebPageView* webView) override;
    void webViewDidFinishLoad(WebPageView* webView) override;
    void didFailLoadWithError(WebPageView* webView, const QString& error) override;
    void webViewDidRefuseLink(WebPageView* webView, const QUrl& url) override;

    QVariantMap m_oneArticle;
    QImage m_articleImage;
    WebPageView* m_webView = nullptr;
    RequestFailView* m_failView = nullptr;
    QPointer<LoadAnimationView> m_loadAnimationView;
};
