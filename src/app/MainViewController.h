#pragma once

#include "app/DockDelegate.h"
#include "platform/kit/NavigationController.h"
#include "platform/sdk/ChatClientDelegate.h"
#include "ui/MyViewControllerDelegate.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/ReachableExplainView.h"
#include "ui/TabContainer.h"

#include <QList>
#include <QPointer>
#include <QSet>

#include <optional>

class ChatSignIn;
class Dock;
class ImageView;
class NoticePoll;
class QLabel;

// The root screen of a signed-in account: five tabs, each a navigation stack, under a dock of
// its own. A tab's stack and page are built when the tab is first shown; what the container
// hands its pages (the notice list) waits for them until then. Only the selected stack is on
// screen; the dock shows while that stack shows its root.
// Every change of tab releases the scale link. Besides its tabs it signs in to the chat service
// when the community tab opens, turns chat messages into local notifications while the app is
// not in front, polls the notice list for the unread marks and explains a missing network once.
class MainViewController : public QuenvarBaseViewController,
                           public DockDelegate,
                           public MyViewControllerDelegate,
                           public TabContainer,
                           public NavigationControllerDelegate,
                           public ChatClientDelegate
{
    Q_OBJECT
public:
    explicit MainViewController(QWidget* parent = nullptr);
    ~MainViewController() override;

    // The container that is the key window's root, or null when the root is another screen.
    static MainViewController* shownContainer();
    // Pushes the page onto the shown container's selected stack. Without a container the page
    // is discarded and the answer is NO.
    static bool pushOntoSelectedTab(ViewController* page, bool animated = true);

    void viewDidLoad() override;

    // Wraps the screen in a tab stack of its own, with this container as the stack's delegate.
    QuenvarBaseUINavigationController* addChildViewController(ViewController* screen);
    // Room for the five tabs; each is built by tabStack() when first needed.
    void createChildViewControllers();
    void addDock();
    void setNavigationTheme();
    void setTabBarItemIcon();

    void dockItemClick(int index) override;
    void clickDockItemOne() override;
    void jumpToDetectionViewController() override;
    void back();

    QuenvarBaseUINavigationController* selectedViewController() const { return m_selectedViewController; }
    void setSelectedViewController(QuenvarBaseUINavigationController* stack) { m_selectedViewController = stack; }
    int currentViewIndex() const { return m_currentViewIndex; }
    // The tab's stack, built with its root page the first time it is asked for.
    QuenvarBaseUINavigationController* tabStack(int index);
    // The root screen of a tab; null while the tab is not built.
    ViewController* tabRoot(int index) const;
    Dock* dock() const { return m_dock; }

    // Offline banner.
    void addisReachableView();
    void showReachableExplainView();
    void dismissReachableView();
    ReachableExplainView* reachableExplainView() const { return m_reachableExplainView; }

    // Chat.
    void chatLoginWithUsername(const QString& username, const QString& password);
    void chatAsyncRegister(const QString& username, const QString& password);
    void registerNotifications();
    void unregisterNotifications();
    void showNotificationWithMessage(const ChatMessage& message);

    // Unread marks.
    void getSystemMessage();
    int requestFromServerCount() const;
    ImageView* systemMessageMark() const { return m_systemMessage_tabBar; }
    ImageView* privateMessageMark() const { return m_privateMesssage_tabBar; }

    // Navigation stacks.
    void willShowViewController(NavigationController* navigationController, ViewController* viewController,
                                bool animated) override;

    // Chat client listener.
    void didReceiveMessage(const ChatMessage& message) override;

protected:
    QList<ViewController*> visibleChildViewControllers() const override;

private:
    void showTab(int index);
    void updateDockVisibility();
    void applyNoticeList(const QVariantMap& data);
    // The community flag or the system page's list, for the tab's page when it is built.
    void forwardNoticeList(int index, const QVariantMap& data);
    void signOutAfterLostSession();
    void createMessageMarks();

    Dock* m_dock = nullptr;
    // One entry per tab; null until the tab is built.
    QList<QuenvarBaseUINavigationController*> m_stacks;
    // The newest notice-list reply, for tabs built after it came.
    std::optional<QVariantMap> m_noticeList;
    QSet<NavigationController*> m_stacksShown;
    QPointer<QuenvarBaseUINavigationController> m_selectedViewController;
    int m_currentViewIndex = 0;

    ChatSignIn* m_chatSignIn;
    NoticePoll* m_noticePoll;
    ImageView* m_systemMessage_tabBar = nullptr;
    QLabel* m_systemMessage_item = nullptr;
    ImageView* m_privateMesssage_tabBar = nullptr;
    QLabel* m_privateMesssage_item = nullptr;
    QPointer<ReachableExplainView> m_reachableExplainView;
};
