#include "system/SystemViewController.h"

#include "account/rules/ChatAccountCredentials.h"
#include "api/QuenvarClient.h"
#include "account/rules/ChatSignIn.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Application.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/FittingLabel.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ViewAnimation.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/PushClient.h"
#include "store/QuenvarUserDefault.h"
#include "system/AboutViewController.h"
#include "system/FeedBackViewController.h"
#include "system/GuideViewController.h"
#include "system/HealthKitExplainViewController.h"
#include "system/IndividuationViewController.h"
#include "system/QQHealthEntry.h"
#include "system/RemindViewController.h"
#include "system/SynchronousToQQHealthViewController.h"
#include "system/SystemListTableViewCell.h"
#include "system/VoiceViewController.h"
#include "ui/AppFont.h"
#include "ui/AppScaleLink.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/SignInScreenRoute.h"

#include "ui/LoadAnimationView.h"

#include <QLabel>
#include <utility>

namespace {

const QString kReceivePush = QStringLiteral("DoReceivePush");
const QString kAdmin = QStringLiteral("admin");

template <typename Screen>
SystemModel::ScreenFactory make()
{
    return [] { return new Screen; };
}

// A count that shrinks its font to fit the badge.
FittingLabel* badgeLabel(QWidget* badge, const QFont& font)
{
    auto* label = new FittingLabel(badge);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

void roundRed(QWidget* view, int radius)
{
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(QStringLiteral("background: rgb(255, 0, 0); border-radius: %1px;").arg(radius));
}

} // namespace

SystemViewController::SystemViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("systemViewController"));
    setTitle(QStringLiteral("系统"));
    PageBackground::fill(this);
}

SystemViewController::~SystemViewController()
{
    unregisterNotifications();
}

void SystemViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setNavigationbarItem();
    m_chatSignIn = new ChatSignIn(this);
    m_qqHealthEntry = new QQHealthEntry(this, [this] { push(new SynchronousToQQHealthViewController); }, this);
    setTableViewDataSource();
    addTableView();
    addLogoutButton();
    unreadMessageCountByConversation();
    registerNotifications();
    if (m_unshownSystemList)
        showRedPointWithSystemList(*std::exchange(m_unshownSystemList, std::nullopt));
}

void SystemViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    AppScaleLink::setCurrentView(false);
    AppScaleLink::disconnect();
    setTableViewDataSource();
    m_tableView->reloadData();
}

void SystemViewController::setNavigationbarItem()
{
    m_messageButton = new Button;
    m_messageButton->setObjectName(QStringLiteral("messageButton"));
    m_messageButton->resize(44, 44);
    m_messageButton->setImage(ImageLibrary::imageNamed(QStringLiteral("system_message")));
    connect(m_messageButton, &QAbstractButton::clicked, this, [this] { systemMessage(); });

    m_xmpp_tabBarMessage = new QWidget(m_messageButton);
    m_xmpp_tabBarMessage->setObjectName(QStringLiteral("messageBadge"));
    m_xmpp_tabBarMessage->setGeometry(30, 8, 12, 12);
    roundRed(m_xmpp_tabBarMessage, 6);
    QFont bold(QStringLiteral("Helvetica"));
    bold.setBold(true);
    bold.setPixelSize(10);
    m_xmpp_itemMessage = badgeLabel(m_xmpp_tabBarMessage, bold);
    m_xmpp_itemMessage->setGeometry(0, 0, 12, 12);
    m_xmpp_tabBarMessage->hide();
    ViewAnimation::setAlpha(m_xmpp_tabBarMessage, 0);
    navigationItem()->setRightBarButtonItem(new BarButtonItem(m_messageButton, this));
}

void SystemViewController::setTableViewDataSource()
{
    using T = SystemModel::Target;
    const auto row = [](const char* image, const char* title, int render, T target, SystemModel::ScreenFactory screen,
                        int switchFlag = 0) {
        return SystemModel::initSettingCellModelWithImage(QString::fromLatin1(image), QString::fromUtf8(title), render,
                                                          target, std::move(screen), switchFlag);
    };
    m_dataSource = {
        {row("system_individuation.png", "主题色", 0, T::Push, make<IndividuationViewController>()),
         row("system_voice.png", "测量声音", 1, T::Push, make<VoiceViewController>()),
         // Shown on every system: the health store stands in everywhere.
         row("system_healthKit.png", "HealthKit 设置", 0, T::Push, make<HealthKitExplainViewController>()),
         row("system_synchronoustoQQhealth.png", "同步至QQ健康", 1, T::QQHealth, nullptr)},
        {row("system_feedback.png", "反馈", 1, T::Feedback, make<FeedBackViewController>()),
         row("system_mydevice.png", "我的设备", 1, T::Push, [] { return Destinations::myDevicesPage.make(); })},
        {row("system_introduce.png", "Telvi助手", 1, T::Push, make<GuideViewController>()),
         row("system_about.png", "关于", 1, T::Push, make<AboutViewController>())},
        {row("system_remind.png", "称重提醒", 1, T::Push, make<RemindViewController>()),
         row("system_password.png", "设备密码", 1, T::Push, [] { return Destinations::passcodeSettings.make(); })},
        {row("system_setStartView.png", "APP启动首页", 1, T::Push, [] { return Destinations::startTabSetting.make(); }),
         row("system_receivePush.png", "接收推送消息", 1, T::None, nullptr, 1)},
    };
}

void SystemViewController::addTableView()
{
    m_tableView = new TableView(TableView::Style::Grouped, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    // From the page's top, not 10 points above it where a row scrolled to the top hid under the
    // bar; the first header is 10 points shorter instead, so the rows rest where they did.
    m_tableView->setGeometry(0, 0, 320, (ScreenProfile::isFourInch() ? 484 : 396) - 10);
    m_tableView->setStyleSheet(QStringLiteral("background: transparent;"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
}

void SystemViewController::addLogoutButton()
{
    auto* footer = new QWidget;
    footer->resize(320, 70);
    m_logoutButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(80, 5, 160, 35), QStringLiteral("注销"), QString(),
                                                               [this] { clickLogout(); }, this, footer);
    m_logoutButton->setObjectName(QStringLiteral("logoutButton"));
    m_logoutButton->setTitleFont(AppFont::font(14));
    m_logoutButton->setTitleColor(Qt::white);
    m_logoutButton->setBackgroundColor(QColor(255, 102, 102));
    m_logoutButton->setCornerRadius(8);
    m_tableView->setTableFooterView(footer);
    m_tableView->reloadData();
}

int SystemViewController::numberOfRows(TableView*, int section)
{
    return section >= 0 && section < m_dataSource.size() ? int(m_dataSource.at(section).size()) : 0;
}

TableViewCell* SystemViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    auto* cell = static_cast<SystemListTableViewCell*>(table->dequeueReusableCell(QStringLiteral("SystemListTableViewCell")));
    if (!cell) {
        cell = new SystemListTableViewCell(QStringLiteral("SystemListTableViewCell"));
        cell->setSystemListTableViewCellDelegate(this);
        cell->setStyleSheet(QStringLiteral("SystemListTableViewCell { background: white; }"));
        cell->setAttribute(Qt::WA_StyledBackground);
    }
    cell->setSystemModel(m_dataSource.at(indexPath.section).at(indexPath.row));
    const bool feedback = indexPath == feedbackRow();
    if (feedback)
        unreadMessageCountByConversation();
    placeFeedbackBadge(cell, feedback);
    return cell;
}

// The badge belongs to the feedback row, whichever cell draws it now.
void SystemViewController::placeFeedbackBadge(TableViewCell* cell, bool feedbackRow)
{
    if (!feedbackRow) {
        if (m_xmpp_tabBar && m_xmpp_tabBar->parentWidget() == cell->contentView()) {
            m_xmpp_tabBar->hide();
            m_xmpp_tabBar->setParent(this);
            m_xmpp_tabBar->hide();
        }
        return;
    }
    if (!m_xmpp_tabBar) {
        m_xmpp_tabBar = new QWidget(cell->contentView());
        m_xmpp_tabBar->setObjectName(QStringLiteral("feedbackBadge"));
        roundRed(m_xmpp_tabBar, 10);
        m_xmpp_item = badgeLabel(m_xmpp_tabBar, AppFont::font(16));
        m_xmpp_item->setGeometry(0, 0, 20, 20);
        m_xmpp_item->setText(QStringLiteral("0"));
    } else {
        m_xmpp_tabBar->setParent(cell->contentView());
    }
    m_xmpp_tabBar->setGeometry(100, 10, 20, 20);
    unreadMessageCountByConversation();
    m_xmpp_tabBar->raise();
}

void SystemViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    m_tableView->deselectRow(indexPath);
    if (indexPath.section >= m_dataSource.size() || indexPath.row >= m_dataSource.at(indexPath.section).size())
        return;
    const SystemModel& model = m_dataSource.at(indexPath.section).at(indexPath.row);
    switch (model.target) {
    case SystemModel::Target::None:
        return;
    case SystemModel::Target::QQHealth:
        m_qqHealthEntry->clickSynchronousToQQHealth();
        return;
    case SystemModel::Target::Feedback:
        openFeedback();
        return;
    case SystemModel::Target::Push:
        if (model.viewController)
            push(model.viewController());
        return;
    }
}

void SystemViewController::push(ViewController* screen)
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

void SystemViewController::openFeedback()
{
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(QStringLiteral("网络君，快回家吃饭啦！\n打开网络才能反馈哦！"));
        return;
    }
    if (ChatClient::sharedClient()->isLoggedIn()) {
        push(Destinations::chat.make(kAdmin, QStringLiteral("Telvoria"), QStringLiteral("1")));
        return;
    }
    // The page opens at once; the sign-in goes on behind it (nothing without both values).
    m_chatSignIn->signInWithStoredAccount();
    const SystemModel& model = m_dataSource.at(feedbackRow().section).at(feedbackRow().row);
    if (model.viewController)
        push(model.viewController());
}

void SystemViewController::receivePushFlag(int flag)
{
    UserDefaults& defaults = UserDefaults::standard();
    if (flag == 1) {
        defaults.setBool(true, kReceivePush);
        defaults.synchronize();
        PushClient::registerForRemoteNotificationTypes(Application::allNotificationTypes);
        PushClient::setAlias(QuenvarUserDefault::GetCurrentUserInfo().value(QStringLiteral("serverID")).toString(),
                             CommonHelp::tagsAliasCallback);
    } else {
        defaults.setBool(false, kReceivePush);
        defaults.synchronize();
        PushClient::setAlias(QString(), CommonHelp::tagsAliasCallback);
    }
}

void SystemViewController::clickLogout()
{
    QPointer<SystemViewController> self(this);
    m_logoutAlert = new AlertView(QStringLiteral("温馨提示"), QStringLiteral("您确定要注销吗?"), QStringLiteral("取消"),
                                  {QStringLiteral("确定")}, [self](int index) {
                                      if (self)
                                          self->logoutAnswered(index);
                                  });
    m_logoutAlert->show();
}

void SystemViewController::logoutAnswered(int buttonIndex)
{
    if (buttonIndex != 1)
        return;
    SignInScreenRoute::signOutByUser(this);
}

qint64 SystemViewController::unreadMessageCountByConversation()
{
    qint64 count = 0;
    for (const ChatConversation& conversation : ChatClient::sharedClient()->conversations()) {
        if (conversation.chatter == kAdmin) {
            count = conversation.unreadMessagesCount;
            break;
        }
    }
    m_adminUnread = count;
    if (m_xmpp_tabBar) {
        if (count >= 1) {
            m_xmpp_item->setText(QString::number(count));
            m_xmpp_tabBar->show();
            ViewAnimation::setAlpha(m_xmpp_tabBar, 1);
        } else {
            m_xmpp_item->setText(QString());
            m_xmpp_tabBar->hide();
            ViewAnimation::setAlpha(m_xmpp_tabBar, 0);
        }
    }
    return count;
}

void SystemViewController::didUnreadMessagesCountChanged()
{
    unreadMessageCountByConversation();
}

void SystemViewController::showRedPointWithSystemList(const QVariantMap& noticeList)
{
    // The container polls before the tab was ever opened: the counts wait for the page's button.
    if (!m_xmpp_itemMessage) {
        m_unshownSystemList = noticeList;
        return;
    }
    const int undo = NumberText::intValue(noticeList.value(QStringLiteral("data_num_undo")));
    const int notice = NumberText::intValue(noticeList.value(QStringLiteral("data_num_notice")));
    if (undo >= 1) {
        m_xmpp_tabBarMessage->setGeometry(30, 8, 12, 12);
        m_xmpp_tabBarMessage->setStyleSheet(QStringLiteral("background: rgb(255, 0, 0); border-radius: 6px;"));
        m_xmpp_itemMessage->setGeometry(0, 0, 12, 12);
        m_xmpp_itemMessage->setText(QString::number(undo));
        m_xmpp_tabBarMessage->show();
        ViewAnimation::setAlpha(m_xmpp_tabBarMessage, 1);
    } else if (notice >= 1) {
        m_xmpp_itemMessage->setText(QString());
        m_xmpp_tabBarMessage->setGeometry(29, 12, 8, 8);
        m_xmpp_tabBarMessage->setStyleSheet(QStringLiteral("background: rgb(255, 0, 0); border-radius: 4px;"));
        m_xmpp_itemMessage->setGeometry(0, 0, 8, 8);
        m_xmpp_tabBarMessage->show();
        ViewAnimation::setAlpha(m_xmpp_tabBarMessage, 1);
    } else {
        m_xmpp_itemMessage->setText(QString());
        ViewAnimation::setAlpha(m_xmpp_tabBarMessage, 0);
        m_xmpp_tabBarMessage->hide();
    }
}

void SystemViewController::systemMessage()
{
    push(Destinations::systemMessages.make());
}

void SystemViewController::registerNotifications()
{
    ChatClient* client = ChatClient::sharedClient();
    client->removeDelegate(this);
    client->addDelegate(this);
}

void SystemViewController::unregisterNotifications()
{
    ChatClient::sharedClient()->removeDelegate(this);
}
