#include "scale/BindDeviceExplainViewController.h"

#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PageControl.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/StatusBar.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"

BindDeviceExplainViewController::BindDeviceExplainViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("BindDeviceExplainViewController"));
}

void BindDeviceExplainViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    StatusBar::setHidden(true);
    if (NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(true);
        navigation->interactivePopGestureRecognizer()->setEnabled(false);
    }
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(colors);

    addScrollView();
    for (int i = 0; i < numberOfPages; ++i)
        addImageViewAtIndex(i);
    addPageController();
    addBackButton();
}

void BindDeviceExplainViewController::addScrollView()
{
    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setGeometry(0, 0, ScreenProfile::width, ScreenProfile::height());
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setContentSize(QSize(numberOfPages * ScreenProfile::width, 0));
    m_scrollView->setScrollDelegate(this);
    m_scrollView->show();
}

void BindDeviceExplainViewController::addImageViewAtIndex(int index)
{
    auto* page = new ImageView(
        ImageHelpers::fullscreenImageWithImageName(QStringLiteral("bindDevice_explain_%1.png").arg(index)),
        m_scrollView->contentView());
    page->setObjectName(QStringLiteral("explainPage%1").arg(index));
    page->setGeometry(ScreenProfile::width * index, 0, ScreenProfile::width, ScreenProfile::height());
    page->show();
}

void BindDeviceExplainViewController::addPageController()
{
    m_pageController = new PageControl(this);
    m_pageController->setObjectName(QStringLiteral("pageController"));
    m_pageController->setNumberOfPages(numberOfPages);
    m_pageController->setPageIndicatorTintColor(Qt::gray);
    m_pageController->setCurrentPageIndicatorTintColor(Qt::black);
    m_pageController->setUserInteractionEnabled(false);
    const qreal height = 20;
    m_pageController->setGeometry(
        QRectF(ScreenProfile::width / 2.0 - 50, 0.96 * ScreenProfile::height() - height / 2, 100, height).toRect());
    m_pageController->show();
}

void BindDeviceExplainViewController::addBackButton()
{
    const qreal top = ScreenProfile::isFourInch() ? 25 : 10;
    Button* back = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(0, top, 30, 40), QStringLiteral("navigationBar_leftItem.png"), [this] { this->back(); }, this, this);
    back->setObjectName(QStringLiteral("backButton"));
}

void BindDeviceExplainViewController::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    m_pageController->setCurrentPage(int(scrollView->contentOffset().x() / ScreenProfile::width));
}

void BindDeviceExplainViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
