#include "community/admin/CircleTheMainViewController.h"

#include "account/rules/ChatSignIn.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "api/ReplyEnvelope.h"
#include "community/admin/CircleMainTopicTableViewCell.h"
#include "community/admin/CircleManagerSideMenu.h"
#include "community/admin/ManagerCategoryViewController.h"
#include "community/rules/GonePosts.h"
#include "community/rules/ServerValueReader.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Transition.h"
#include "platform/kit/ViewAnimation.h"
#include "platform/sdk/ChatClient.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/HeadPortraitImageView.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/RequestFailure.h"
#include "ui/SignInScreenRoute.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QUrl>

namespace {

constexpr int kTopBarHeight = 106;
constexpr int kHeadFadeMilliseconds = 500;
const QColor kHomeGrey(250, 250, 250);
const QColor kHomeRule(223, 223, 223);

QString currentUserServerId()
{
    return QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID")).toString();
}

} // namespace

CircleTheMainViewController::CircleTheMainViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("CircleTheMainViewController"));
    setTitle(QStringLiteral("vuri"));
}

CircleTheMainViewController::~CircleTheMainViewController()
{
    delete m_headPortraitImageView;
}

void CircleTheMainViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setNavigationItem();
    addTopButton();
    addTopicTableView();
    GonePosts::listen(this, [this] {
        if (m_topicsArray.removeIf([](const Posts& posts) { return GonePosts::isGone(posts.topicId()); }) > 0)
            m_topicTableView->reloadData();
    });
    refreshData();
}

void CircleTheMainViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    // This home is the manager's root: without it signing in, his chats could never send. Each
    // return to it tries again while an earlier attempt failed.
    if (!ChatClient::sharedClient()->isLoggedIn()) {
        if (!m_chatSignIn)
            m_chatSignIn = new ChatSignIn(this);
        m_chatSignIn->signInWithStoredAccount();
    }
    if (!m_headPortraitImageView)
        addHeadPortrait();
    if (!m_headPortraitImageView)
        return;
    m_headPortraitImageView->show();
    QPointer<ImageView> head = m_headPortraitImageView;
    ViewAnimation::animateAlpha(head, 1, animated ? Transition::duration(kHeadFadeMilliseconds) : 0, [head] {
        if (head)
            head->show();
    });
}

void CircleTheMainViewController::viewWillDisappear(bool animated)
{
    QuenvarBaseViewController::viewWillDisappear(animated);
    QPointer<ImageView> head = m_headPortraitImageView;
    if (!head)
        return;
    // It lies on the shared navigation bar, over every screen pushed above this one.
    ViewAnimation::animateAlpha(head, 0, animated ? Transition::duration(kHeadFadeMilliseconds) : 0, [head] {
        if (head)
            head->hide();
    });
}

void CircleTheMainViewController::setNavigationItem()
{
    BarButtonItem* menu = BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("zazAzozuv_main_navigationBar_my.png"), this, [this] { my(); });
    menu->customView()->setObjectName(QStringLiteral("managerMenuButton"));
    navigationItem()->setRightBarButtonItem(menu);
}

void CircleTheMainViewController::addHeadPortrait()
{
    NavigationController* navigation = navigationController();
    if (!navigation || !navigation->navigationBar())
        return;
    ImageView* head = HeadPortraitImageView::headPortraitImageViewWithImage(
        ImageLibrary::imageNamed(QStringLiteral("zazazozuv_circle_man.png")),
        QRectF(10, ScreenProfile::statusBarHeight + 4.5, 35, 35), navigation->navigationBar());
    head->setObjectName(QStringLiteral("circleHeadPortrait"));
    head->setUserInteractionEnabled(true);
    auto* tap = new Button(head);
    tap->setObjectName(QStringLiteral("circleHeadButton"));
    tap->setGeometry(head->rect());
    tap->show();
    connect(tap, &Button::clicked, this, [this] { checkCircleDetails(); });
    if (m_circle)
        head->setImageWithURL(QUrl(m_circle->avatar()),
                              ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_circleDefaultHead.png")),
                              ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
    head->show();
    m_headPortraitImageView = head;
}

void CircleTheMainViewController::addTopButton()
{
    m_topBtnView = CommonHelp::createViewWithFrame(QRectF(0, 0, ScreenProfile::width, kTopBarHeight), Qt::white, this);
    m_topBtnView->setObjectName(QStringLiteral("topBtnView"));
    createButton(0, QStringLiteral("zazazozuv_circleLogin_circle"), QStringLiteral("圈子"),
                 &CircleTheMainViewController::circleButtonClick)
        ->setObjectName(QStringLiteral("circleButton"));
    createButton(1, QStringLiteral("zazazozuv_circleLogin_members"), QStringLiteral("会员"),
                 &CircleTheMainViewController::membersButtonClick)
        ->setObjectName(QStringLiteral("membersButton"));
    createButton(2, QStringLiteral("zazazozuv_circleLogin_service"), QStringLiteral("服务"),
                 &CircleTheMainViewController::serviceButtonClick)
        ->setObjectName(QStringLiteral("serviceButton"));
    CommonHelp::createViewWithFrame(QRectF(0, kTopBarHeight - 1, ScreenProfile::width, 1), kHomeRule, m_topBtnView);
}

Button* CircleTheMainViewController::createButton(int index, const QString& imageName, const QString& title,
                                                  void (CircleTheMainViewController::*action)())
{
    // The picture stands above the title, as on the tab bar's items.
    auto* button = new Button(m_topBtnView);
    button->setGeometry(kTopBarHeight * index, 0, kTopBarHeight, kTopBarHeight);
    ImageView* picture = CommonHelp::createImageViewWithFrame(QRectF(0, 9, kTopBarHeight, kTopBarHeight * 0.6), QString(),
                                                              button);
    picture->setImage(ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(imageName), ThemeColor::gloablTextColor()));
    picture->setContentMode(ImageView::ContentMode::Center);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    QLabel* label = CommonHelp::createLabelWithFrame(
        QRectF(0, kTopBarHeight * 0.6 + 2, kTopBarHeight, kTopBarHeight * 0.4 - 2), title, Qt::black, AppFont::font(15),
        button);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(button, &Button::clicked, this, [this, action] { (this->*action)(); });
    button->show();
    return button;
}

void CircleTheMainViewController::addTopicTableView()
{
    const int headingHeight = ScreenProfile::isFourInch() ? 37 : 32;
    QLabel* heading = CommonHelp::createLabelWithFrame(QRectF(0, kTopBarHeight, ScreenProfile::width, headingHeight),
                                                       QStringLiteral("   最新话题"), Qt::black, AppFont::font(14), this);
    heading->setObjectName(QStringLiteral("latestTopicsHeading"));
    heading->setAutoFillBackground(true);
    QPalette palette = heading->palette();
    palette.setColor(QPalette::Window, kHomeGrey);
    heading->setPalette(palette);
    const int lineTop = kTopBarHeight + headingHeight;
    CommonHelp::createViewWithFrame(QRectF(0, lineTop, ScreenProfile::width, 1), kHomeRule, this);

    m_topicTableView = new TableView(TableView::Style::Plain, this);
    m_topicTableView->setObjectName(QStringLiteral("topicTableView"));
    m_topicTableView->setSeparatorsHidden(true);
    m_topicTableView->setBackgroundColor(Qt::white);
    m_topicTableView->setDataSource(this);
    m_topicTableView->setDelegate(this);
    m_topicTableView->setGeometry(0, lineTop + 1, ScreenProfile::width,
                                  ScreenProfile::pageHeight() - (lineTop + 1));
    auto* header = new PullRefreshControl(PullRefreshControl::Edge::Top, [this] { refreshData(); });
    header->setObjectName(QStringLiteral("refreshHeader"));
    m_topicTableView->setRefreshHeader(header);
    m_topicTableView->show();
}

// ---- Requests ----

void CircleTheMainViewController::push(ViewController* screen)
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        screen->deleteLater();
}

void CircleTheMainViewController::refreshData()
{
    QVariantMap parameters{{QStringLiteral("user_id"), currentUserServerId()}};
    // A pull while another request is out ends at once; that request's reply shows what it brings.
    if (!m_request.beginIfReachable(!m_circle)) {
        m_topicTableView->refreshHeader()->endRefreshing();
        return;
    }
    QPointer<CircleTheMainViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_circleTheMain_main(
        parameters, [self](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (!error && data.typeId() == QMetaType::QVariantMap) {
                const QVariantMap home = data.toMap();
                self->m_topicsArray.clear();
                self->m_circle = Circle(home);
                if (self->m_headPortraitImageView)
                    self->m_headPortraitImageView->setImageWithURL(
                        QUrl(self->m_circle->avatar()),
                        ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_circleDefaultHead.png")),
                        ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
                for (const QVariant& topic : ServerValueReader::listFrom(home, "topic_list"))
                    if (const Posts posts(topic.toMap()); !GonePosts::isGone(posts.topicId()))
                        self->m_topicsArray << posts;
                self->m_topicTableView->reloadData();
                self->m_request.end();
            } else if (!self->m_request.fail(error)) {
                return;
            }
            self->m_topicTableView->refreshHeader()->endRefreshing();
        });
}

void CircleTheMainViewController::checkCircleDetails()
{
    if (!m_circle || m_circle->clubId().toInt() == 0)
        return;
    if (!m_request.beginIfReachable())
        return;
    QVariantMap parameters{{QStringLiteral("club_id"), m_circle->clubId()},
                           {QStringLiteral("user_id"), currentUserServerId()}};
    QPointer<CircleTheMainViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_club_detail(
        parameters, [self](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (!error && data.typeId() == QMetaType::QVariantMap) {
                self->m_request.end();
                self->push(Destinations::circleDetails.make(Circle(data.toMap()).toDic()));
            } else {
                self->m_request.fail(error);
            }
        });
}

void CircleTheMainViewController::tapOnePosts(const QString& topicId)
{
    if (!m_request.beginIfReachable())
        return;
    QVariantMap parameters{{QStringLiteral("user_id"), currentUserServerId()},
                           {QStringLiteral("topic_id"), topicId},
                           {QStringLiteral("page"), QStringLiteral("1")}};
    QPointer<CircleTheMainViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_topic_detail(
        parameters, [self](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (!error && data.typeId() == QMetaType::QVariantMap) {
                self->m_request.end();
                self->push(Destinations::postsDetails.make(data.toMap()));
            } else {
                self->m_request.fail(error);
            }
        });
}

void CircleTheMainViewController::membersButtonClick()
{
    if (m_request.isBusy())
        return;
    if (!QuenvarClient::isReachable()) {
        pushMemberManagement(std::nullopt);
        return;
    }
    QVariantMap parameters{
        {QStringLiteral("user_id"), DBUser().findWithUid(QStringLiteral("1")).value(QStringLiteral("serverID"))}};
    m_request.begin();
    QPointer<CircleTheMainViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_member_list(
        parameters, [self](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self)
                return;
            self->m_request.end();
            if (error && error->domain() == SessionKickedMessage) {
                // A session taken over elsewhere signs out, as everywhere else.
                RequestFailure::handle(self, error);
                return;
            }
            if (!error && data.typeId() == QMetaType::QVariantMap) {
                self->pushMemberManagement(ServerValueReader::listFrom(data.toMap(), "group_names"));
                return;
            }
            CommonHelp::alertWithMessage(QStringLiteral("获取会员失败！"));
            self->pushMemberManagement(std::nullopt);
        });
}

void CircleTheMainViewController::pushMemberManagement(const std::optional<QVariantList>& groupNames)
{
    auto* page = new ManagerCategoryViewController;
    if (groupNames)
        page->setDataSourceForPerson(*groupNames);
    push(page);
}

void CircleTheMainViewController::circleButtonClick()
{
    push(Destinations::clubEssenceAndServe.make(m_circle ? m_circle->toDic() : QVariantMap()));
}

void CircleTheMainViewController::serviceButtonClick()
{
    push(Destinations::circleManagerService.make());
}

// ---- The side menu ----

void CircleTheMainViewController::my()
{
    if (m_menu && !m_menu->isClosing()) {
        m_menu->close();
        return;
    }
    m_menu = new CircleManagerSideMenu(this);
    connect(m_menu, &CircleManagerSideMenu::rowChosen, this, &CircleTheMainViewController::openMenuRow);
    connect(m_menu, &CircleManagerSideMenu::signOutTapped, this, &CircleTheMainViewController::cancelButtonClick);
    m_menu->show();
    m_menu->raise();
    m_menu->slideIn();
}

void CircleTheMainViewController::openMenuRow(CircleManagerMenu::Row row)
{
    switch (row) {
    case CircleManagerMenu::MemberTopics: {
        ViewController* list = Destinations::postsList.make(QStringLiteral("member_topic"), QString());
        list->setTitle(QStringLiteral("会员话题"));
        push(list);
        break;
    }
    case CircleManagerMenu::PersonalMessages: push(Destinations::personalMessages.make()); break;
    case CircleManagerMenu::SystemMessages: push(Destinations::systemMessages.make()); break;
    }
}

void CircleTheMainViewController::cancelButtonClick()
{
    QPointer<CircleTheMainViewController> self(this);
    m_logoutAlert = new AlertView(QStringLiteral("温馨提示"), QString(), QStringLiteral("取消"), {QStringLiteral("确定")},
                                  [self](int index) {
                                      if (self)
                                          self->signOutAnswered(index);
                                  });
    m_logoutAlert->show();
}

void CircleTheMainViewController::signOutAnswered(int buttonIndex)
{
    if (buttonIndex != 1)
        return;
    SignInScreenRoute::signOutByUser(this);
}

// ---- The latest topics ----

int CircleTheMainViewController::numberOfRows(TableView*, int)
{
    return int(m_topicsArray.size());
}

TableViewCell* CircleTheMainViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<CircleMainTopicTableViewCell*>(tableView->dequeueReusableCell(QStringLiteral("CircleMainTopic")));
    if (!cell)
        cell = new CircleMainTopicTableViewCell(QStringLiteral("CircleMainTopic"));
    cell->setObjectName(QStringLiteral("topicRow_%1").arg(indexPath.row));
    cell->setPosts(m_topicsArray.value(indexPath.row));
    return cell;
}

int CircleTheMainViewController::heightForRow(TableView*, const IndexPath&)
{
    return CircleMainTopicTableViewCell::rowHeight();
}

void CircleTheMainViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row < m_topicsArray.size())
        tapOnePosts(m_topicsArray.at(indexPath.row).topicId());
}
