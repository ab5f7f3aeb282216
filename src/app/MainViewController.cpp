#include "app/MainViewController.h"

#include "api/QuenvarClient.h"
#include "app/AppDelegate.h"
#include "app/ApplicationLifeCycle.h"
#include "account/rules/ChatSignIn.h"
#include "ui/CommunityRedPoint.h"
#include "app/Dock.h"
#include "app/DockItem.h"
#include "app/NoticePoll.h"
#include "app/StartTabIndex.h"
#include "app/TabRootFactory.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationBarAppearance.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/StatusBar.h"
#include "platform/kit/ViewAnimation.h"
#include "platform/kit/Window.h"
#include "platform/sdk/ChatClient.h"
#include "ui/AppFont.h"
#include "ui/ApplicationState.h"
#include "ui/ChatMessageNotification.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/ReachableExplainView.h"
#include "ui/SignInScreenRoute.h"
#include "ui/SignOutHooks.h"
#include "ui/SystemRedPoint.h"
#include "ui/ThemeTable.h"

#include <QLabel>

namespace {

const int kDockHeight = 55;
const int kCommunityTab = 2;
const int kSystemTab = 3;
const int kMyTab = 4;

QString storedThemeName()
{
    UserDefaults& defaults = UserDefaults::standard();
    QString name = defaults.stringForKey(ThemeTable::storageKey());
    if (name.isEmpty()) {
        name = ThemeTable::defaultThemeName();
        defaults.setObject(name, ThemeTable::storageKey());
        defaults.synchronize();
    }
    return name;
}

void storeAsItCame(const QVariantMap& data, const QString& key)
{
    UserDefaults& defaults = UserDefaults::standard();
    const QVariant value = data.value(key);
    if (value.isValid() && !NullMarker::is(value))
        defaults.setObject(value, key);
    else
        defaults.removeObjectForKey(key);
    defaults.synchronize();
}

} // namespace

MainViewController::MainViewController(QWidget* parent)
    : QuenvarBaseViewController(parent), m_chatSignIn(new ChatSignIn(this)), m_noticePoll(new NoticePoll(this))
{
    setObjectName(QStringLiteral("mainViewController"));
    resize(ScreenProfile::width, ScreenProfile::height());
    m_noticePoll->setDataHandler([this](const QVariantMap& data) { applyNoticeList(data); });
    m_noticePoll->setSessionKickedHandler([this] { signOutAfterLostSession(); });
}

MainViewController::~MainViewController()
{
    ChatClient::sharedClient()->removeDelegate(this);
    for (QuenvarBaseUINavigationController* stack : m_stacks)
        if (stack)
            stack->setDelegate(nullptr);
}

MainViewController* MainViewController::shownContainer()
{
    Window* window = Window::keyWindow();
    return window ? qobject_cast<MainViewController*>(window->rootViewController()) : nullptr;
}

bool MainViewController::pushOntoSelectedTab(ViewController* page, bool animated)
{
    MainViewController* container = shownContainer();
    NavigationController* stack = container ? container->selectedViewController() : nullptr;
    if (!stack) {
        if (page)
            page->deleteLater();
        return false;
    }
    stack->pushViewController(page, animated);
    return true;
}

void MainViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setNavigationTheme();
    addDock();
    createChildViewControllers();
    dockItemClick(StartTabIndex::read());
    addisReachableView();
    ChatClient::sharedClient()->addDelegate(this);
    registerNotifications();
}

QuenvarBaseUINavigationController* MainViewController::addChildViewController(ViewController* screen)
{
    auto* stack = new QuenvarBaseUINavigationController(screen, this);
    stack->setDelegate(this);
    stack->hide();
    return stack;
}

void MainViewController::createChildViewControllers()
{
    m_stacks = QList<QuenvarBaseUINavigationController*>(StartTabIndex::tabCount, nullptr);
}

QuenvarBaseUINavigationController* MainViewController::tabStack(int index)
{
    if (index < 0 || index >= m_stacks.size())
        return nullptr;
    if (!m_stacks.at(index)) {
        m_stacks[index] = addChildViewController(TabRootFactory::make(index, this));
        if (m_noticeList)
            forwardNoticeList(index, *m_noticeList);
    }
    return m_stacks.at(index);
}

void MainViewController::addDock()
{
    const int height = ScreenProfile::height();
    m_dock = new Dock(QRect(0, height - kDockHeight, ScreenProfile::width, kDockHeight), this);
    m_dock->setDockDelegate(this);
    for (int i = 0; i < StartTabIndex::tabCount; ++i)
        m_dock->addDockItemWithImageName(TabRootFactory::imageName(i), TabRootFactory::title(i));
    m_dock->show();
}

ViewController* MainViewController::tabRoot(int index) const
{
    if (index < 0 || index >= m_stacks.size() || !m_stacks.at(index))
        return nullptr;
    return m_stacks.at(index)->rootViewController();
}

QList<ViewController*> MainViewController::visibleChildViewControllers() const
{
    if (m_selectedViewController)
        return {m_selectedViewController.data()};
    return {};
}

void MainViewController::dockItemClick(int index)
{
    if (!ChatClient::sharedClient()->isLoggedIn() && index == kCommunityTab)
        m_chatSignIn->signInWithStoredAccount();
    if (index < 0 || index >= m_stacks.size())
        return;
    if (m_stacks.at(index) && m_stacks.at(index) == m_selectedViewController)
        return;
    SignOutHooks::releaseScaleLink();
    showTab(index);
}

void MainViewController::showTab(int index)
{
    QuenvarBaseUINavigationController* previous = m_selectedViewController;
    QuenvarBaseUINavigationController* next = tabStack(index);
    // Only a container that is fully on screen hands the change on; while it is still appearing
    // it hands its own appearance to whichever stack is selected by then.
    const bool onScreen = isAppeared();
    if (onScreen && previous)
        previous->beginAppearanceTransition(false, false);
    if (onScreen)
        next->beginAppearanceTransition(true, false);
    if (previous)
        previous->hide();
    next->setGeometry(0, 0, ScreenProfile::width, ScreenProfile::height());
    next->show();
    m_selectedViewController = next;
    m_currentViewIndex = index;
    if (onScreen && previous)
        previous->endAppearanceTransition();
    if (onScreen)
        next->endAppearanceTransition();

    if (!m_stacksShown.contains(next)) {
        // A stack tells its delegate when it first shows its root.
        m_stacksShown.insert(next);
        if (ViewController* top = next->topViewController())
            willShowViewController(next, top, false);
    }
    updateDockVisibility();
    m_dock->raise();
    if (m_reachableExplainView)
        m_reachableExplainView->raise();
}

void MainViewController::updateDockVisibility()
{
    if (m_reachableExplainView)
        return;
    NavigationController* stack = m_selectedViewController;
    const bool atRoot = !stack || stack->topViewController() == stack->rootViewController();
    m_dock->setVisible(atRoot);
}

void MainViewController::clickDockItemOne()
{
    const QList<DockItem*> items = m_dock->items();
    if (DockItem* current = m_dock->currentDockItem())
        current->setSelectedState(false);
    if (items.isEmpty())
        return;
    items.first()->setSelectedState(true);
    m_dock->setCurrentDockItem(items.first());
    dockItemClick(0);
}

void MainViewController::jumpToDetectionViewController()
{
    clickDockItemOne();
}

void MainViewController::back()
{
    if (m_selectedViewController)
        m_selectedViewController->popViewController(true);
}

void MainViewController::willShowViewController(NavigationController* navigationController,
                                                ViewController* viewController, bool)
{
    // Only the shown stack decides; a push into a hidden stack leaves the dock as it is.
    if (navigationController == m_selectedViewController && !m_reachableExplainView) {
        const QList<ViewController*> screens = navigationController->viewControllers();
        m_dock->setVisible(!screens.isEmpty() && screens.first() == viewController);
    }
    setTabBarItemIcon();
}

void MainViewController::setNavigationTheme()
{
    storedThemeName();
    StatusBar::setHidden(false, true);
    StatusBar::setStyle(StatusBar::Style::LightContent, true);
    NavigationBarAppearance::setBackgroundImage(
        ImageHelpers::createImageWithColor(AppDelegate::sharedAppDelegate()->gloablTextColor()));
    NavigationBarAppearance::setTitleColor(QColor(255, 255, 255));
    if (AppFont::load())
        NavigationBarAppearance::setTitleFont(AppFont::font(18));
}

void MainViewController::setTabBarItemIcon()
{
    const QString theme = storedThemeName();
    const QColor color = AppDelegate::sharedAppDelegate()->gloablTextColor();
    const QList<DockItem*> items = m_dock->items();
    for (int i = 0; i < items.size(); ++i) {
        DockItem* item = items.at(i);
        item->setSelectedImageNamed(TabRootFactory::imageName(i), color, i == 0);
        if (const auto titleColor = ThemeTable::colorForName(theme))
            item->setTitleColor(*titleColor, DockItem::State::Selected);
    }
    createMessageMarks();
    // The launch's first poll follows the first painted window.
    ApplicationLifeCycle::afterFirstPaint(this, [this] { getSystemMessage(); });
}

void MainViewController::createMessageMarks()
{
    const QList<DockItem*> items = m_dock->items();
    if (items.size() <= kMyTab)
        return;
    DockItem* systemItem = items.at(kSystemTab);
    if (!m_systemMessage_tabBar) {
        m_systemMessage_tabBar = new ImageView(systemItem);
        m_systemMessage_tabBar->setObjectName(QStringLiteral("systemMessage_tabBar"));
        m_systemMessage_tabBar->setGeometry(QRectF(systemItem->width() * 2.0 / 3.0, 13, 5, 5).toRect());
        m_systemMessage_tabBar->setBackgroundColor(Qt::red);
        m_systemMessage_tabBar->setAttribute(Qt::WA_TransparentForMouseEvents);
        ViewAnimation::setAlpha(m_systemMessage_tabBar, 0);
        m_systemMessage_tabBar->hide();
    }
    m_systemMessage_tabBar->setCornerRadius(2.5);
    if (!m_systemMessage_item) {
        m_systemMessage_item = CommonHelp::createLabelWithFrame(QRectF(0, 0, 4, 4), QString(), Qt::white,
                                                                AppFont::font(1), m_systemMessage_tabBar);
        m_systemMessage_item->setAlignment(Qt::AlignCenter);
    }

    DockItem* myItem = items.at(kMyTab);
    if (!m_privateMesssage_tabBar) {
        // Built like the system mark; nothing shows it.
        m_privateMesssage_tabBar = new ImageView(myItem);
        m_privateMesssage_tabBar->setObjectName(QStringLiteral("privateMesssage_tabBar"));
        m_privateMesssage_tabBar->setGeometry(QRectF(myItem->width() * 2.0 / 3.0, 8, 10, 10).toRect());
        m_privateMesssage_tabBar->setBackgroundColor(Qt::red);
        m_privateMesssage_tabBar->setCornerRadius(5);
        m_privateMesssage_tabBar->setAttribute(Qt::WA_TransparentForMouseEvents);
        ViewAnimation::setAlpha(m_privateMesssage_tabBar, 0);
        m_privateMesssage_tabBar->hide();
        m_privateMesssage_item = CommonHelp::createLabelWithFrame(QRectF(0, 0, 10, 10), QString(), Qt::white,
                                                                  AppFont::font(10), m_privateMesssage_tabBar);
        m_privateMesssage_item->setAlignment(Qt::AlignCenter);
    }
}

void MainViewController::getSystemMessage()
{
    m_noticePoll->getSystemMessage();
}

int MainViewController::requestFromServerCount() const
{
    return m_noticePoll->requestFromServerCount();
}

void MainViewController::applyNoticeList(const QVariantMap& data)
{
    storeAsItCame(data, QStringLiteral("friend_notice_flag"));
    m_noticeList = data;
    forwardNoticeList(kCommunityTab, data);
    forwardNoticeList(kSystemTab, data);
    if (m_systemMessage_tabBar) {
        const bool unread = NumberText::intValue(data.value(QStringLiteral("data_num"))) > 0;
        ViewAnimation::setAlpha(m_systemMessage_tabBar, unread ? 1 : 0);
        m_systemMessage_tabBar->setVisible(unread);
    }
    if (m_systemMessage_item)
        m_systemMessage_item->setText(QString());
    storeAsItCame(data, QStringLiteral("temp_measure_num_show_flag"));
}

void MainViewController::forwardNoticeList(int index, const QVariantMap& data)
{
    if (index == kCommunityTab) {
        if (auto* community = dynamic_cast<CommunityRedPoint*>(tabRoot(index)))
            community->showRedPointWithFlag(NumberText::intValue(data.value(QStringLiteral("friend_notice_flag"))));
    } else if (index == kSystemTab) {
        if (auto* system = dynamic_cast<SystemRedPoint*>(tabRoot(index)))
            system->showRedPointWithSystemList(data);
    }
}

void MainViewController::signOutAfterLostSession()
{
    SignInScreenRoute::signOutAfterSessionKicked(this);
}

void MainViewController::addisReachableView()
{
    if (!QuenvarClient::isReachable())
        showReachableExplainView();
}

void MainViewController::showReachableExplainView()
{
    if (m_dock->isHidden() || m_reachableExplainView)
        return;
    m_dock->hide();
    m_reachableExplainView = new ReachableExplainView(this);
    connect(m_reachableExplainView, &ReachableExplainView::tapped, this, &MainViewController::dismissReachableView);
    m_reachableExplainView->show();
    m_reachableExplainView->raise();
    m_reachableExplainView->slideIn();
}

void MainViewController::dismissReachableView()
{
    ReachableExplainView* banner = m_reachableExplainView;
    if (!banner)
        return;
    m_reachableExplainView = nullptr;
    disconnect(banner, nullptr, this, nullptr);
    updateDockVisibility();
    QPointer<ReachableExplainView> guard(banner);
    banner->slideOut([guard] {
        if (guard)
            guard->deleteLater();
    });
}

void MainViewController::chatLoginWithUsername(const QString& username, const QString& password)
{
    m_chatSignIn->chatLoginWithUsername(username, password);
}

void MainViewController::chatAsyncRegister(const QString& username, const QString& password)
{
    m_chatSignIn->chatAsyncRegister(username, password);
}

void MainViewController::registerNotifications()
{
    unregisterNotifications();
    ChatClient::sharedClient()->addDelegate(this);
}

void MainViewController::unregisterNotifications()
{
    ChatClient::sharedClient()->removeDelegate(this);
}

void MainViewController::showNotificationWithMessage(const ChatMessage& message)
{
    ChatMessageNotification::showNotificationWithMessage(message);
}

void MainViewController::didReceiveMessage(const ChatMessage& message)
{
    if (!ApplicationState::isActive())
        showNotificationWithMessage(message);
}
