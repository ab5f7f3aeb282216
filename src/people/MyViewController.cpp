#include "people/MyViewController.h"

#include "api/QuenvarClient.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "api/ReplyEnvelope.h"
#include "account/rules/ChatSignIn.h"
#include "community/rules/GoneCircles.h"
#include "ui/PageBackground.h"
#include "ui/ZazAzozuvTool.h"
#include "people/AddGoodFriendViewController.h"
#include "people/HouseholdSwitch.h"
#include "people/MyListRowContent.h"
#include "people/MyListTableViewCell.h"
#include "people/RelationListReply.h"
#include "people/RelationRequests.h"
#include "people/rules/CommonHelpProfile.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BackdropView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopupMenu.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TextField.h"
#include "platform/sdk/ChatClient.h"
#include "scale/rules/BLEAPI.h"
#include "store/DBCircle.h"
#include "store/DBFriend.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/LoadAnimationView.h"
#include "ui/Localizable.h"
#include "ui/MyViewControllerDelegate.h"
#include "ui/RequestFailure.h"
#include "ui/SignInScreenRoute.h"
#include "ui/ThemeColor.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

const char* const kTabImages[] = {"my_famlly_0.png", "my_friend_0.png", "my_circle_0.png"};
const char* const kTabTitles[] = {"家人(%1)", "好友(%1)", "圈子(%1)"};
constexpr int kTabTag = 380;

QString text(const char* key)
{
    return Localizable::text(QLatin1String(key));
}

QColor theme()
{
    return ThemeColor::gloablTextColor();
}

int positionOfKind(int kind)
{
    return kind == MyListRowContent::Circles ? 2 : kind;
}

int kindOfPosition(int position)
{
    return position == 2 ? MyListRowContent::Circles : position;
}

QString ownerServerId()
{
    return DBUser().getUserServerID();
}

// The family rows on the phone: the owner and every other local person.
int householdCount()
{
    return 1 + int(DBUser().findSlaveUserInfoWithUid().size());
}

} // namespace

MyViewController::MyViewController(QWidget* parent, ChatClient* chatClient)
    : QuenvarBaseViewController(parent),
      m_chatClient(chatClient ? chatClient : ChatClient::sharedClient()),
      m_chatSignIn(new ChatSignIn(this, m_chatClient))
{
    setObjectName(QStringLiteral("MyViewController"));
    setTitle(text("MyViewController_title"));
    setAutoFillBackground(true);
}

MyViewController::~MyViewController()
{
    hideAddMenu();
    unregisterNotifications();
}

void MyViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setNavigationbarItem();
    addTheFourFunctionButton();
    addTableView();
    didUnreadMessagesCountChanged();
    registerNotifications();
    // A circle left or deleted from a page above, its answer late, leaves the 圈子 tab at once.
    const auto reread = [this](const QString&) { changeViewWithIndex(positionOfKind(m_theOptionValue)); };
    GoneCircles::listenGone(this, reread);
    GoneCircles::listenLeft(this, reread);
}

void MyViewController::setNavigationbarItem()
{
    auto* add = new Button;
    add->setObjectName(QStringLiteral("addButton"));
    add->resize(44, 44);
    add->setTitle(QStringLiteral("添加"));
    add->setTitleColor(Qt::white);
    add->setTitleFont(AppFont::font(17));
    connect(add, &QAbstractButton::clicked, this, [this] { addFamilyAndFriends(); });
    m_addButton = add;
    navigationItem()->setRightBarButtonItem(new BarButtonItem(add, this));
}

void MyViewController::addTheFourFunctionButton()
{
    QWidget* header = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 60), Qt::white, this);
    header->setObjectName(QStringLiteral("tabHeader"));
    const qreal w = 320.0 / 3;
    for (int k = 0; k < 3; ++k) {
        m_tabImages[k] = CommonHelp::createImageViewWithFrame(QRectF(k * w + (w - 30) / 2, 10, 30, 30),
                                                              QLatin1String(kTabImages[k]), header);
        m_tabLabels[k] = CommonHelp::createLabelWithFrame(QRectF(k * w, 40, w, 20), QString::fromUtf8(kTabTitles[k]).arg(0),
                                                          Qt::black, AppFont::font(10), header);
        m_tabLabels[k]->setAlignment(Qt::AlignCenter);
        Button* touch = CommonHelp::createButtonWithFrameAndImageName(
            QRectF(k * w, 0, w, 60), QString(), [this, k] { clickTheSwitchButtonFunction(k); }, this, header);
        touch->setTag(kTabTag + k);
        touch->setObjectName(QStringLiteral("tab%1").arg(k));
    }
    m_famllyLabel = m_tabLabels[0];
    m_friendLabel = m_tabLabels[1];
    m_circleLabel = m_tabLabels[2];
    m_famllyLabel->setObjectName(QStringLiteral("famllyLabel"));
    m_friendLabel->setObjectName(QStringLiteral("friendLabel"));
    m_circleLabel->setObjectName(QStringLiteral("circleLabel"));
    markTab(0);
}

void MyViewController::addTableView()
{
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setSeparatorsHidden(true);
    m_tableView->setBackgroundColor(PageBackground::grey);
    m_tableView->setGeometry(0, 60, 320, ScreenProfile::isFourInch() ? 388 : 300);
    m_tableView->setRowHeight(50);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
}

void MyViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    BLEAPI* link = BLEAPI::defaultBLEAPI();
    link->setCurrentView(false);
    link->disconnectBLE();
    PageBackground::fill(this);
    if (QuenvarClient::isReachable())
        getBUserProfilelist();
    changeViewWithIndex(positionOfKind(m_theOptionValue));
    hideAddMenu();
    doLoadXMPP();
}

void MyViewController::viewDidDisappear(bool animated)
{
    QuenvarBaseViewController::viewDidDisappear(animated);
    hideAddMenu();
}

// ---- Tabs ----

void MyViewController::markTab(int position)
{
    // Every list reload marks its tab: a style sheet set again costs the labels their style.
    const QRgb colour = theme().rgba();
    if (position == m_markedTab && colour == m_markedColour)
        return;
    m_markedTab = position;
    m_markedColour = colour;
    for (int k = 0; k < 3; ++k) {
        const QImage plain = ImageLibrary::imageNamed(QLatin1String(kTabImages[k]));
        m_tabImages[k]->setImage(k == position ? ImageHelpers::imageWithTintColor(plain, theme()) : plain);
        QPalette colors = m_tabLabels[k]->palette();
        colors.setColor(QPalette::WindowText, k == position ? theme() : QColor(Qt::black));
        m_tabLabels[k]->setPalette(colors);
        m_tabLabels[k]->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                          .arg((k == position ? theme() : QColor(Qt::black)).name()));
        m_tabImages[k]->setProperty("tinted", k == position);
    }
}

void MyViewController::changeViewWithIndex(int position)
{
    if (!m_tableView)
        return;
    m_friends = DBFriend().getAllFriends();
    m_circles = DBCircle().getAllCircles();
    m_friendLabel->setText(QStringLiteral("好友(%1)").arg(m_friends.size()));
    m_circleLabel->setText(QStringLiteral("圈子(%1)").arg(m_circles.size()));
    markTab(position);
    if (position == 0)
        AllUserDicToArray();
    m_tableView->reloadData();
}

void MyViewController::clickTheSwitchButtonFunction(int position)
{
    if (position < 0 || position > 2)
        return;
    m_theOptionValue = kindOfPosition(position);
    changeViewWithIndex(position);
    hideAddMenu();
}

void MyViewController::AllUserDicToArray()
{
    DBUser users;
    m_family.clear();
    m_family.append(users.findWithUid(QStringLiteral("1")));
    for (const QString& id : users.findSlaveUserInfoWithUid())
        m_family.append(DBUser().findWithUid(id));
    m_family.append(MyListRowContent::visitorEntry());
    m_famllyLabel->setText(QStringLiteral("家人(%1)").arg(m_family.size() - 1));
}

int MyViewController::rowCount() const
{
    switch (m_theOptionValue) {
    case MyListRowContent::Family:
        return int(m_family.size());
    case MyListRowContent::Friends:
        return int(m_friends.size());
    case MyListRowContent::Circles:
        return int(m_circles.size());
    default:
        return 0;
    }
}

// ---- The "添加" menu ----

void MyViewController::addFamilyAndFriends()
{
    if (m_addMenu) {
        hideAddMenu();
        return;
    }
    const char* const titles[] = {"本机用户", "远程家人", "好友"};
    QList<PopupMenu::Item> items;
    for (int i = 0; i < 3; ++i)
        items.append({QString::fromUtf8(titles[i]),
                      ImageLibrary::imageNamed(QStringLiteral("my_addFamilyAndFriends_%1.png").arg(i))});
    QPointer<MyViewController> self(this);
    m_addMenu = new PopupMenu(
        items,
        [self](int item) {
            if (self)
                self->clickAddFamilyAndFriends(item);
        },
        PopupMenu::Style::Dark);
    QRect anchor(QPoint(ScreenProfile::width - 44, 0), QSize(44, 44));
    if (m_addButton && m_addButton->isVisible())
        anchor = QRect(m_addButton->mapTo(m_addButton->window(), QPoint(0, 0)), m_addButton->size());
    m_addMenu->showFromRect(anchor);
    m_addMenu->card()->setObjectName(QStringLiteral("addMenu"));
    for (int i = 0; i < 3; ++i)
        m_addMenu->rowButton(i)->setObjectName(QStringLiteral("addMenuItem%1").arg(i));
}

void MyViewController::hideAddMenu()
{
    if (m_addMenu)
        m_addMenu->close();
}

QWidget* MyViewController::addMenu() const
{
    return m_addMenu ? m_addMenu->card() : nullptr;
}

void MyViewController::clickAddFamilyAndFriends(int item)
{
    hideAddMenu();
    if (item == 0) {
        addTheNativeFamily();
    } else if (item == 1 || item == 2) {
        m_addType = item;
        quickAddFriendAndRemoteFamilyWithIndex(item);
    }
}

// ---- Rows ----

int MyViewController::numberOfRows(TableView*, int)
{
    return rowCount();
}

TableViewCell* MyViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    const QString identifier = QString::number(m_theOptionValue) + QStringLiteral("myCell");
    auto* cell = qobject_cast<MyListTableViewCell*>(table->dequeueReusableCell(identifier));
    if (!cell)
        cell = new MyListTableViewCell(identifier);
    const int row = indexPath.row;
    MyListRow content;
    switch (m_theOptionValue) {
    case MyListRowContent::Family: {
        MyListRowContent::FamilyContext context;
        context.rowCount = int(m_family.size());
        context.currentUserServerId = CommonHelp::textOf(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID")));
        context.visitorMode = QuenvarUserDefault::IsVistorInfo();
        content = MyListRowContent::familyRow(m_family.value(row).toMap(), row, context, m_unReadMessageArr);
        break;
    }
    case MyListRowContent::Friends:
        content = MyListRowContent::friendRow(m_friends.value(row), m_unReadMessageArr);
        break;
    default:
        content = MyListRowContent::circleRow(m_circles.value(row), m_unReadMessageArr);
        break;
    }
    cell->show(content);
    return cell;
}

void MyViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    hideAddMenu();
    const int row = indexPath.row;
    if (m_theOptionValue == MyListRowContent::Family) {
        if (row < 0 || row >= m_family.size())
            return;
        if (row == m_family.size() - 1) {
            tapVisitor();
            return;
        }
        const QVariantMap record = m_family.at(row).toMap();
        if (row > 0 && NumberText::intValue(record.value(QStringLiteral("usertype"))) == 2) {
            HouseholdSwitch::endVisitorMode();
            HouseholdSwitch::makeCurrentByLocalId(CommonHelp::textOf(record.value(QStringLiteral("id"))));
            User person(record);
            person.setUserId(CommonHelp::textOf(record.value(QStringLiteral("serverID"))));
            person.setRoleType(NumberText::intValue(record.value(QStringLiteral("role_type"))));
            ZazAzozuvTool::checkUserInfoWithUser(person, this, QString());
            return;
        }
        tapUser(record);
    } else if (m_theOptionValue == MyListRowContent::Friends) {
        if (row >= 0 && row < m_friends.size())
            ZazAzozuvTool::checkUserInfoWithUser(m_friends.at(row), this, QString());
    } else if (row >= 0 && row < m_circles.size()) {
        const Circle& circle = m_circles.at(row);
        const QVariantMap record{{"club_id", circle.clubId()},
                                 {"club_name", circle.clubName()},
                                 {"club_type", circle.clubType()},
                                 {"avatar", circle.avatar()},
                                 {"username_im", circle.usernameIm()}};
        Destination<QVariantMap>& home = circle.clubType() == 1 ? Destinations::clubEssenceAndServe
                                                                : Destinations::createdCircleHome;
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(home.make(record), true);
    }
}

void MyViewController::tapUser(const QVariantMap& record)
{
    HouseholdSwitch::endVisitorMode();
    HouseholdSwitch::makeCurrentByLocalId(CommonHelp::textOf(record.value(QStringLiteral("id"))));
    if (m_myViewControllerDelegate)
        m_myViewControllerDelegate->clickDockItemOne();
}

void MyViewController::tapVisitor()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(Destinations::visitorPage.make(), true);
}

void MyViewController::addTheNativeFamily()
{
    ViewController* form = Destinations::profilePage.make(QStringLiteral("添加本地家人"), true, QVariantMap());
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(form, true);
    else
        form->deleteLater();
}

// ---- Deleting ----

bool MyViewController::canEditRow(TableView*, const IndexPath& indexPath)
{
    return MyListRowContent::offersDelete(MyListRowContent::Kind(m_theOptionValue), indexPath.row, rowCount());
}

QString MyViewController::titleForDeleteConfirmationButton(TableView*, const IndexPath&)
{
    return QStringLiteral("删除");
}

void MyViewController::commitDelete(TableView*, const IndexPath& indexPath)
{
    askToDelete(indexPath.row);
}

void MyViewController::askToDelete(int row)
{
    m_deleteIndex = row;
    QPointer<MyViewController> self(this);
    auto* alert = new AlertView(text("MyViewController_warning"), text("MyViewController_doDelete"), text("cancel"),
                                {text("ok")}, [self](int buttonIndex) {
                                    if (self)
                                        self->deleteConfirmed(buttonIndex);
                                });
    m_deleteAlert = alert;
    alert->show();
}

void MyViewController::deleteConfirmed(int buttonIndex)
{
    if (buttonIndex != 1 || m_deleteRequest.isBusy() || m_panelRequest.isBusy() || m_deleteIndex == -1)
        return;
    // The person and the list are taken now: the reply may come after the lists have moved on.
    const int kind = m_theOptionValue;
    QString serverId;
    if (kind == MyListRowContent::Family && m_deleteIndex < m_family.size())
        serverId = CommonHelp::textOf(m_family.at(m_deleteIndex).toMap().value(QStringLiteral("serverID")));
    else if (kind == MyListRowContent::Friends && m_deleteIndex < m_friends.size())
        serverId = m_friends.at(m_deleteIndex).userId();
    if (serverId.isEmpty() || !QuenvarClient::isReachable()) {
        m_deleteIndex = -1;
        (new AlertView(text("MyViewController_sorry"), text("MyViewController_deleteFail"), QStringLiteral("OK"), {}))->show();
        m_tableView->hideDeleteConfirmation();
        return;
    }
    m_deleteRequest.begin(false);
    QuenvarClient::sharedClient()->DeleteFriendFromserver(
        {{"user_id", ownerServerId()}, {"serverID", serverId}},
        m_deleteRequest.guarded([this, kind, serverId](const QVariant& data, const std::optional<ClientError>& error) {
            deleteReplied(kind, serverId,
                          error ? error : (data.isValid() ? std::nullopt : std::optional<ClientError>(ClientError())));
        }));
}

void MyViewController::deleteReplied(int kind, const QString& serverId, const std::optional<ClientError>& error)
{
    if (error) {
        if (error->domain() == SessionKickedMessage) {
            SignInScreenRoute::signOutAfterSessionKicked(this);
            return;
        }
        m_deleteIndex = -1;
        (new AlertView(text("MyViewController_sorry"), text("MyViewController_deleteFail"), QStringLiteral("OK"), {}))->show();
        m_deleteRequest.end();
        m_tableView->hideDeleteConfirmation();
        return;
    }
    if (kind == MyListRowContent::Family) {
        DBUser().deleteUserWithId(serverId);
        m_famllyLabel->setText(QStringLiteral("家人(%1)").arg(householdCount()));
    } else {
        DBFriend().deleteFriendWithFriendId(serverId);
    }
    m_deleteIndex = -1;
    HouseholdSwitch::endVisitorMode();
    HouseholdSwitch::makeCurrentByLocalId(QStringLiteral("1"));
    m_tableView->hideDeleteConfirmation();
    changeViewWithIndex(positionOfKind(m_theOptionValue));
    m_deleteRequest.end();
}

// ---- The relation list ----

void MyViewController::getBUserProfilelist()
{
    if (QuenvarUserDefault::NeedToGetB() && !m_loadAni) {
        m_loadAni = LoadAnimationView::startOnPage(this, nullptr);
        m_loadAni->setObjectName(QStringLiteral("loadAni"));
    }
    const QString owner = ownerServerId();
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        m_isDownloading = false;
        showFetchAlert("MyViewController_noNetwork");
        return;
    }
    m_isDownloading = true;
    QVariantMap parameters{{"user_id", owner}};
    QPointer<MyViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_user_list(
        parameters, [self](const QVariant& data, const std::optional<ClientError>& error) {
            // A reply to a page that is gone changes nothing.
            if (self)
                self->relationListReplied(data, error);
        });
}

// Only while no family list is stored, and once per page.
void MyViewController::showFetchAlert(const char* messageKey)
{
    if (!QuenvarUserDefault::NeedToGetB() || m_bCount != 0)
        return;
    m_bCount = 1;
    if (m_loadAni)
        m_loadAni->stopAnimating();
    CommonHelp::alertWithMessage(text(messageKey));
}

void MyViewController::relationListReplied(const QVariant& data, const std::optional<ClientError>& error)
{
    if (error && error->domain() == SessionKickedMessage) {
        if (m_loadAni)
            m_loadAni->stopAnimating();
        SignInScreenRoute::signOutAfterSessionKicked(this);
        return;
    }
    const std::optional<RelationListReply::Lists> lists = error ? std::nullopt : RelationListReply::read(data);
    if (!lists) {
        showFetchAlert("MyViewController_badNetwork");
        m_isDownloading = false;
        return;
    }
    if (QuenvarUserDefault::NeedToGetB() && m_loadAni)
        m_loadAni->stopAnimating();
    RelationListReply::store(*lists);
    m_isDownloading = false;
    changeViewWithIndex(positionOfKind(m_theOptionValue));
}

// ---- Chat ----

void MyViewController::doLoadXMPP()
{
    if (m_chatClient->isLoggedIn())
        return;
    m_chatSignIn->signInWithStoredAccount();
}

void MyViewController::registerNotifications()
{
    unregisterNotifications();
    m_chatClient->addDelegate(this);
}

void MyViewController::unregisterNotifications()
{
    m_chatClient->removeDelegate(this);
}

void MyViewController::didUnreadMessagesCountChanged()
{
    m_unReadMessageArr = UnreadCounts::fromConversations(m_chatClient->conversations());
    // A page on screen shows the new counts at once, not at its next appearance.
    if (m_tableView && isVisible())
        m_tableView->reloadData();
}
