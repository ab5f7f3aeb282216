#include "app/WelcomeViewController.h"

#include "account/AccountWipe.h"
#include "app/SignInScreenFactory.h"
#include "app/StartupSignInStore.h"
#include "api/QuenvarClient.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PageControl.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/StatusBar.h"
#include "platform/kit/Window.h"
#include "store/ServerRecordConverters.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/ImageHelpers.h"
#include "ui/LoadAnimationView.h"
#include "ui/Localizable.h"
#include "ui/ServerErrorText.h"

#include <QFont>

namespace {
constexpr int kPageWidth = 320;
constexpr int kCircleManager = 2;

int pageHeight()
{
    return ScreenProfile::isFourInch() ? 568 : 480;
}
} // namespace

WelcomeViewController::WelcomeViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("WelcomeViewController"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void WelcomeViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    addScrollView();
    for (int i = 0; i < pageCount; ++i)
        addImageViewAtIndex(i);
    addPageController();
}

void WelcomeViewController::addScrollView()
{
    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setGeometry(0, 0, kPageWidth, pageHeight());
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setContentSize(QSize(kPageWidth * pageCount, 0));
    m_scrollView->setScrollDelegate(this);
    m_scrollView->show();
}

namespace {
QString pageImageName(int index)
{
    return QStringLiteral("welcome_%1.png").arg(index + 1);
}
} // namespace

QString WelcomeViewController::firstPageImageName()
{
    return ImageHelpers::fullscreenImageName(pageImageName(0));
}

void WelcomeViewController::addImageViewAtIndex(int index)
{
    auto* page = new ImageView(m_scrollView->contentView());
    page->setObjectName(QStringLiteral("welcomePage%1").arg(index + 1));
    page->setUserInteractionEnabled(true);
    page->setGeometry(kPageWidth * index, 0, kPageWidth, pageHeight());
    // Four full-screen pictures: each is decoded when its page first comes into sight.
    const QString name = pageImageName(index);
    page->setDeferredImage([name] { return ImageHelpers::fullscreenImageWithImageName(name); });
    page->show();
    if (index == pageCount - 1)
        addStartExperienceButtonOnView(page);
}

void WelcomeViewController::addStartExperienceButtonOnView(ImageView* lastPage)
{
    const qreal y = ScreenProfile::isFourInch() ? 568 * 0.82 : 480 * 0.85;
    m_startButton = CommonHelp::createButtonWithFrameAndTitle(
        QRectF((320 - 142) * 0.5, y, 142, 35), QStringLiteral("立即体验"), QString(), [this] { startExperience(); }, this,
        lastPage);
    m_startButton->setObjectName(QStringLiteral("startExperienceButton"));
    QFont font = m_startButton->titleFont();
    font.setPixelSize(14);
    m_startButton->setTitleFont(font);
    m_startButton->setTitleColor(Qt::white);
    m_startButton->setBackgroundColor(QColor(255, 102, 102));
    m_startButton->setCornerRadius(35 / 2.0);
    m_startButton->setAdjustsImageWhenHighlighted(false);
}

void WelcomeViewController::addPageController()
{
    m_pageController = new PageControl(this);
    m_pageController->setObjectName(QStringLiteral("pageController"));
    const QPointF centre = ScreenProfile::isFourInch() ? QPointF(160, 568 * 0.93) : QPointF(160, 480 * 0.95);
    m_pageController->setGeometry(qRound(centre.x() - 50), qRound(centre.y() - 2.5), 100, 5);
    m_pageController->setPageIndicatorTintColor(Qt::white);
    m_pageController->setCurrentPageIndicatorTintColor(Qt::black);
    m_pageController->setNumberOfPages(pageCount);
    m_pageController->setUserInteractionEnabled(false);
    m_pageController->show();
}

void WelcomeViewController::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    m_pageController->setCurrentPage(int(scrollView->contentOffset().x() / kPageWidth));
}

void WelcomeViewController::startExperience()
{
    StatusBar::setHidden(false);
    const QString session = UserDefaults::standard().stringForKey(QStringLiteral("DefaultSession"));
    if (session.isEmpty())
        GoToLoad();
    else
        LoadWithSession(session);
}

void WelcomeViewController::replaceRoot(ViewController* next)
{
    Window* window = qobject_cast<Window*>(this->window());
    if (!window)
        window = Window::keyWindow();
    if (window)
        window->setRootViewController(next);
    else
        delete next;
}

void WelcomeViewController::GoToLoad()
{
    replaceRoot(new NavigationController(SignInScreenFactory::make()));
}

void WelcomeViewController::LoadWithSession(const QString& session)
{
    // Offline the stored account stays as it is, so the user can simply try again.
    if (!QuenvarClient::isReachable()) {
        (new AlertView(Localizable::text(QStringLiteral("warm_alert")), Localizable::text(QStringLiteral("noNetWork")),
                       Localizable::text(QStringLiteral("ok")), {}))
            ->show();
        return;
    }
    AccountWipe::wipeKeepingVersionNotice();

    m_loadAni = LoadAnimationView::startOnPage(this, m_loadAni, QRectF(130, 150, 60, 60));

    QVariantMap params{{QStringLiteral("terminal_user_session_key"), session}};
    QPointer<WelcomeViewController> self(this);
    QuenvarClient::sharedClient()->LoadWithSession(
        params, [self](const QVariant& result, const std::optional<ClientError>& error) {
            if (self)
                self->sessionSignInReplied(result, error);
        });
}

void WelcomeViewController::stopOverlay()
{
    if (m_loadAni)
        m_loadAni->stopAnimating();
}

void WelcomeViewController::sessionSignInReplied(const QVariant& result, const std::optional<ClientError>& error)
{
    stopOverlay();
    const QVariant user = result.toMap().value(QStringLiteral("user"));
    if (error || user.typeId() != QMetaType::QVariantMap) {
        if (ServerErrorText::isSessionKicked(error)) {
            CommonHelp::doSomethingWhenCancle();
            GoToLoad();
            return;
        }
        CommonHelp::alertWithMessage(ServerErrorText::shownText(error));
        GoToLoad();
        return;
    }

    const QVariantMap record = user.toMap();
    const QString shownAccount =
        QuenvarUserDefault::SetLoadServerUserInfoToDic(record).value(QStringLiteral("user_name")).toString();
    const QVariantMap owner = StartupSignInStore::keep(record, shownAccount);
    if (NumberText::intValue(owner.value(QStringLiteral("role_type"))) == kCircleManager)
        replaceRoot(new NavigationController(Destinations::circleManagerHome.make()));
    else
        replaceRoot(Destinations::mainScreen.make());
}
