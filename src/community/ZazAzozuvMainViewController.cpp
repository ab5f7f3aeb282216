#include "community/ZazAzozuvMainViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "api/ReplyEnvelope.h"
#include "community/ArticleDetailsViewController.h"
#include "community/ArticleTitleView.h"
#include "community/BBSMainTableViewCell.h"
#include "community/BannerCarouselView.h"
#include "community/CircleTiles.h"
#include "community/NoticeInfoViewController.h"
#include "community/PersonalMenuView.h"
#include "community/PostsTitleView.h"
#include "community/rules/CircleGrid.h"
#include "community/rules/GoneCircles.h"
#include "community/rules/GonePosts.h"
#include "community/rules/Posts.h"
#include "community/rules/ServerValueReader.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PageControl.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Transition.h"
#include "store/DBCircle.h"
#include "store/DBUser.h"
#include "ui/AppContext.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "platform/sdk/UsageAnalytics.h"
#include "ui/Destinations.h"
#include "ui/ImageLibrary.h"
#include "ui/LinkOpening.h"
#include "ui/PageBackground.h"
#include "ui/RequestFailure.h"
#include "ui/ThemeColor.h"
#include "ui/ZazAzozuvTool.h"

#include <QLabel>
#include <QUrl>

namespace {

constexpr int kArticlesTag = 20;
constexpr int kContentHeight = 123;
constexpr int kCircleTagBase = 170;
const QColor kPageGrey(250, 250, 250);
const QColor kRuleGrey(223, 223, 223);

QString ownServerId()
{
    return DBUser().getUserServerID();
}

QVariantList listOf(const QVariantMap& data, const char* key)
{
    return ServerValueReader::listFrom(data, key);
}

int bottomOf(const QWidget* view)
{
    return view ? view->y() + view->height() : 0;
}

} // namespace

ZazAzozuvMainViewController::ZazAzozuvMainViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("ZazAzozuvMainViewController"));
    setTitle(QStringLiteral("vuri"));
    loadViewIfNeeded();
}

ZazAzozuvMainViewController::~ZazAzozuvMainViewController() = default;

void ZazAzozuvMainViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    setNavigationItem();
    addBackScrollView();
    const auto drop = [this](const QString& clubId) { dropGoneCircle(clubId); };
    GoneCircles::listenGone(this, drop);
    GoneCircles::listenLeft(this, drop);
    GonePosts::listen(this, [this] { dropGonePosts(); });
    getUserList();
    getZazAzozuvMainAllValues();
}

void ZazAzozuvMainViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    AppContext::refreshLatestMeasurement();
    getZazAzozuvMainAllValues();
}

void ZazAzozuvMainViewController::setNavigationItem()
{
    auto* button = new Button;
    button->setObjectName(QStringLiteral("communityMenuButton"));
    button->resize(44, 44);
    button->setImage(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_main_navigationBar_my.png")));
    connect(button, &Button::clicked, this, [this] { my(); });
    m_xmpp_tabBarMessage = CommonHelp::createViewWithFrame(QRectF(30, 10, 6, 6), QColor(255, 0, 0), button);
    m_xmpp_tabBarMessage->setObjectName(QStringLiteral("communityRedPoint"));
    m_xmpp_tabBarMessage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_xmpp_tabBarMessage->hide();
    navigationItem()->setRightBarButtonItem(new BarButtonItem(button, this));
}

void ZazAzozuvMainViewController::showRedPointWithFlag(int flag)
{
    if (m_xmpp_tabBarMessage)
        m_xmpp_tabBarMessage->setVisible(flag == 1);
}

void ZazAzozuvMainViewController::addBackScrollView()
{
    m_backScrollView = new ScrollView(this);
    m_backScrollView->setObjectName(QStringLiteral("backScrollView"));
    m_backScrollView->setGeometry(0, 0, 320, ScreenProfile::height() - 88);
    m_backScrollView->setBackgroundColor(QColor(242, 242, 242));
    m_backScrollView->setShowsVerticalScrollIndicator(false);
    if (ScreenProfile::height() == 480)
        m_backScrollView->setContentSize(QSize(320, m_backScrollView->height() + 90));
    m_backScrollView->show();
}

// ---- Requests ----

void ZazAzozuvMainViewController::getZazAzozuvMainAllValues()
{
    if (isBusy())
        return;
    QVariantMap parameters{{"user_id", ownServerId()}};
    if (!RequestGuard::reachableOrSaySo())
        return;
    m_request.begin(m_allValueDic.isEmpty());
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_health_main(
        parameters, m_request.guarded([this](const QVariant& data, const std::optional<ClientError>& error) {
            if (error || data.typeId() != QMetaType::QVariantMap) {
                // A page already filled keeps what it shows without a word.
                m_request.fail(error, m_allValueDic.isEmpty());
                return;
            }
            // Let go first, so a section may send its own request while it is rebuilt.
            m_request.finish();
            m_allValueDic = data.toMap();
            rebuildSections();
        }));
}

void ZazAzozuvMainViewController::getUserList()
{
    if (!QuenvarClientForZazAzozuv::isReachable())
        return;
    QVariantMap parameters{{"user_id", DBUser().findWithUid(QStringLiteral("1")).value(QStringLiteral("serverID"))}};
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_user_list(
        parameters, [](const QVariant& data, const std::optional<ClientError>& error) {
            if (!error && data.typeId() == QMetaType::QVariantMap)
                ZazAzozuvTool::saveRemarksWithUserList(data.toMap());
        });
}

void ZazAzozuvMainViewController::rebuildSections()
{
    addAdvertisementScrollView();
    addOptionBar();
    addMyCirclesView();
    addBbsView();
}

void ZazAzozuvMainViewController::push(ViewController* screen)
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        screen->deleteLater();
}

// ---- Banner ----

void ZazAzozuvMainViewController::addAdvertisementScrollView()
{
    delete m_banner;
    m_banner = new BannerCarouselView(listOf(m_allValueDic, "ad_url"), m_backScrollView->contentView());
    connect(m_banner, &BannerCarouselView::linkChosen, this, [](const QString& link) { LinkOpening::open(QUrl(link)); });
    m_banner->show();
}

// ---- Articles and hot topics ----

void ZazAzozuvMainViewController::addOptionBar()
{
    delete m_optionBar;
    const int top = m_banner ? bottomOf(m_banner) : 100;
    QWidget* bar = CommonHelp::createViewWithFrame(QRectF(0, top, 320, 30), Qt::white, m_backScrollView->contentView());
    bar->setObjectName(QStringLiteral("optionBar"));
    m_optionBar = bar;
    CommonHelp::createViewWithFrame(QRectF(0, 29, 320, 1), kRuleGrey, bar);
    CommonHelp::createViewWithFrame(QRectF(159, 5, 2, 20), kRuleGrey, bar);
    const int lineX = m_selectedTab >= 0 ? 160 * m_selectedTab : 0;
    m_currentOptionBarItemLine = CommonHelp::createViewWithFrame(QRectF(lineX, 28, 160, 2), Qt::transparent, bar);
    m_currentOptionBarItemLine->setObjectName(QStringLiteral("optionBarLine"));
    QList<Button*> items;
    const QStringList titles{QStringLiteral("Telvoria典"), QStringLiteral("热门话题")};
    for (int i = 0; i < 2; ++i) {
        Button* item = CommonHelp::createButtonWithFrameAndTitle(QRectF(160 * i, 0, 160, 30), titles.at(i), QString(),
                                                                 nullptr, nullptr, bar);
        item->setObjectName(i == 0 ? QStringLiteral("articlesTab") : QStringLiteral("hotTopicsTab"));
        item->setTag(kArticlesTag + i);
        item->setTitleFont(AppFont::font(14));
        item->setTitleColor(Qt::black);
        connect(item, &Button::clicked, this, [this, item] { clickOneOptionBarItem(item); });
        items << item;
    }
    bar->show();
    // A rebuild keeps the tab the user chose.
    clickOneOptionBarItem(items.at(m_selectedTab >= 0 ? m_selectedTab : 0));
}

void ZazAzozuvMainViewController::clickOneOptionBarItem(Button* item)
{
    for (Button* other : m_optionBar->findChildren<Button*>())
        other->setTitleColor(Qt::black);
    const QColor theme = ThemeColor::gloablTextColor();
    item->setTitleColor(theme);
    m_selectedTab = item->tag() - kArticlesTag;
    if (m_currentOptionBarItemLine) {
        m_currentOptionBarItemLine->setStyleSheet(QStringLiteral("background-color: %1;").arg(theme.name()));
        Transition::animate(m_currentOptionBarItemLine, "pos", QPoint(item->x(), 28), Transition::duration(100));
    }
    changeArticleAndPostsWithIndex(m_selectedTab);
}

QWidget* ZazAzozuvMainViewController::newArticleAndPostsView()
{
    delete m_articleAndPostsView;
    const int top = m_optionBar ? bottomOf(m_optionBar) : 130;
    QWidget* area = CommonHelp::createViewWithFrame(QRectF(0, top, 320, kContentHeight), kPageGrey,
                                                    m_backScrollView->contentView());
    area->setObjectName(QStringLiteral("articleAndPostsView"));
    area->show();
    m_articleAndPostsView = area;
    return area;
}

void ZazAzozuvMainViewController::changeArticleAndPostsWithIndex(int index)
{
    if (index == 0) {
        newArticleAndPostsView();
        addArticleViewWithFrame(QRectF(18, 5, 284, 50), 0);
        if (listOf(m_allValueDic, "rafu").size() >= 2)
            addArticleViewWithFrame(QRectF(18, 59, 284, 50), 1);
        return;
    }
    if (!m_request.beginIfReachable())
        return;
    QVariantMap parameters{{"user_id", ownServerId()}, {"topic_class", "hot"}};
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_topic_index(
        parameters, m_request.guarded([this](const QVariant& data, const std::optional<ClientError>& error) {
            if (error || data.typeId() != QMetaType::QVariantMap) {
                m_request.fail(error);
                return;
            }
            QWidget* area = newArticleAndPostsView();
            const QVariantList topics = listOf(data.toMap(), "topic_list");
            // Only the posts that came: none, one or two rows.
            for (int i = 0; i < qMin(2, int(topics.size())); ++i) {
                auto* row = new PostsTitleView(QRectF(18, 5 + 54 * i, 284, 50), area);
                row->setObjectName(QStringLiteral("hotTopic_%1").arg(i));
                row->setPostsTitleViewDelegate(this);
                row->setPosts(Posts(topics.at(i).toMap()));
                row->show();
            }
            dropGonePosts();
            m_request.finish();
        }));
}

void ZazAzozuvMainViewController::addArticleViewWithFrame(const QRectF& frame, int index)
{
    const QVariantList articles = listOf(m_allValueDic, "rafu");
    if (index >= articles.size() || !m_articleAndPostsView)
        return;
    auto* tile = new ArticleTitleView(frame, m_articleAndPostsView);
    tile->setObjectName(QStringLiteral("articleTile_%1").arg(index));
    tile->setProperty("articleIndex", index);
    tile->setOneArticle(articles.at(index).toMap());
    connect(tile, &TappableView::tapped, this, [this, tile] { pushToArticleDetails(tile); });
    tile->show();
}

void ZazAzozuvMainViewController::pushToArticleDetails(ArticleTitleView* tile)
{
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    auto* page = new ArticleDetailsViewController;
    page->setOneArticle(tile->oneArticle());
    page->setArticleImage(tile->articleImageView()->image());
    push(page);
}

void ZazAzozuvMainViewController::tapOnePosts(const Posts& posts)
{
    if (!m_request.beginIfReachable())
        return;
    QVariantMap parameters{{"user_id", ownServerId()}, {"topic_id", posts.topicId()}, {"page", "1"}};
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_topic_detail(
        parameters, m_request.guarded([this](const QVariant& data, const std::optional<ClientError>& error) {
            if (error || data.typeId() != QMetaType::QVariantMap) {
                m_request.fail(error);
                return;
            }
            push(Destinations::postsDetails.make(data.toMap()));
            m_request.finish();
        }));
}

void ZazAzozuvMainViewController::dropGonePosts()
{
    if (!m_articleAndPostsView)
        return;
    // The rows left close up from the top, as a page with fewer posts shows them.
    int shown = 0;
    for (PostsTitleView* row : m_articleAndPostsView->findChildren<PostsTitleView*>(Qt::FindDirectChildrenOnly)) {
        if (GonePosts::isGone(row->posts().topicId())) {
            delete row;
            continue;
        }
        row->move(row->x(), 5 + 54 * shown);
        row->setObjectName(QStringLiteral("hotTopic_%1").arg(shown));
        ++shown;
    }
}

// ---- Circles ----

void ZazAzozuvMainViewController::dropGoneCircle(const QString& clubId)
{
    if (m_allValueDic.value(QStringLiteral("my_club")).typeId() != QMetaType::QVariantList)
        return;
    QVariantList clubs = m_allValueDic.value(QStringLiteral("my_club")).toList();
    const auto removed = clubs.removeIf([&clubId](const QVariant& club) { return Circle(club.toMap()).clubId() == clubId; });
    if (removed == 0)
        return;
    m_allValueDic.insert(QStringLiteral("my_club"), clubs);
    addMyCirclesView();
    addBbsView();
    // A section left as it was follows the shorter panel.
    if (m_bbsBackView && m_myCircleBackView)
        m_bbsBackView->move(0, bottomOf(m_myCircleBackView) + 5);
}

void ZazAzozuvMainViewController::addMyCirclesView()
{
    m_myCircles.clear();
    if (m_allValueDic.value(QStringLiteral("my_club")).typeId() == QMetaType::QVariantList) {
        const QVariantList clubs = m_allValueDic.value(QStringLiteral("my_club")).toList();
        m_myCircles.reserve(clubs.size());
        for (const QVariant& club : clubs)
            m_myCircles << Circle(club.toMap());
        // Circles the user left go from the local table too; the list is kept in one transaction.
        DBCircle().saveCircleList(m_myCircles);
    }
    const int count = m_myCircles.size();
    if (count > 2) {
        const int extra = ScreenProfile::height() == 480 ? 90 : 0;
        m_backScrollView->setContentSize(QSize(320, m_backScrollView->height() + 58 + extra));
    }
    delete m_myCircleBackView;
    const int panelHeight = CircleGrid::hubPanelHeight(count);
    const int top = (m_articleAndPostsView ? bottomOf(m_articleAndPostsView) : 253) + 5;
    QWidget* panel = CommonHelp::createViewWithFrame(QRectF(0, top, 320, panelHeight), kPageGrey,
                                                     m_backScrollView->contentView());
    panel->setObjectName(QStringLiteral("myCircleBackView"));
    m_myCircleBackView = panel;
    CommonHelp::createLabelWithFrame(QRectF(18, 3, 80, 20), QStringLiteral("我的圈子"), QColor(153, 153, 153),
                                     AppFont::font(13), panel);
    Button* create = CommonHelp::createButtonWithFrameAndTitle(
        QRectF(235, 3, 85, 20), QStringLiteral("我要建圈"), QString(),
        [this] { push(Destinations::createMyCircle.make()); }, this, panel);
    create->setObjectName(QStringLiteral("createCircleButton"));
    create->setTitleColor(Qt::black);
    create->setTitleFont(AppFont::font(12));
    create->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CommonHelp::createImageViewWithFrame(QRectF(67, 4, 12, 12), QStringLiteral("common_gray_arrow_big.png"), create)
        ->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* grid = new ScrollView(panel);
    grid->setObjectName(QStringLiteral("myCirclesBackScrollView"));
    grid->setGeometry(int(CircleGrid::originX), int(CircleGrid::originY), int(CircleGrid::pageWidth),
                      CircleGrid::gridHeight(panelHeight, count));
    grid->setShowsHorizontalScrollIndicator(false);
    grid->setShowsVerticalScrollIndicator(false);
    grid->setPagingEnabled(true);
    grid->setScrollDelegate(static_cast<TableViewDelegate*>(this));
    grid->setContentSize(QSize(int(CircleGrid::pageWidth) * CircleGrid::contentPages(count), grid->height()));
    m_myCirclesBackScrollView = grid;
    grid->show();
    CircleTiles::addTiles(m_myCircles, kCircleTagBase, grid, [this](int index) { intoOneCircle(index); });

    const QPointF slot = CircleGrid::addTileSlot(count);
    Button* add = CommonHelp::createButtonWithFrameAndTitle(
        QRectF(slot, QSizeF(CircleGrid::tileWidth, CircleGrid::tileHeight)), QString(), QString(),
        [this] { push(Destinations::addCircleList.make()); }, this, grid->contentView());
    add->setObjectName(QStringLiteral("addCircleTile"));
    add->setBackgroundColor(CircleTiles::getCircleBackColorWithIndex(count % 6));
    for (const QRectF& bar : {QRectF(45, 17.5, 2, 20), QRectF(36, 26.5, 20, 2)})
        CommonHelp::createViewWithFrame(bar, Qt::white, add)->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_myCirclesBackPageController = nullptr;
    if (CircleGrid::hasPageControl(count)) {
        QWidget* dots = CommonHelp::createViewWithFrame(QRectF(0, panelHeight - 23, 320, 20), Qt::transparent, panel);
        ImageView* line = CommonHelp::createImageViewWithFrame(QRectF(18, 0, 284, 20),
                                                               QStringLiteral("zazAzozuv_main_myCircle_line"), dots);
        line->setContentMode(ImageView::ContentMode::AspectFit);
        auto* control = new PageControl(dots);
        control->setObjectName(QStringLiteral("myCirclesBackPageController"));
        control->setGeometry(110, 0, 100, 20);
        control->setPageIndicatorTintColor(QColor(230, 230, 230));
        control->setCurrentPageIndicatorTintColor(QColor(102, 102, 102));
        control->setUserInteractionEnabled(false);
        control->setNumberOfPages(CircleGrid::pageControlPages(count));
        control->show();
        m_myCirclesBackPageController = control;
        dots->show();
    }
    panel->show();
}

void ZazAzozuvMainViewController::scrollViewDidScroll(ScrollView* scrollView)
{
    if (scrollView == m_myCirclesBackScrollView && m_myCirclesBackPageController)
        m_myCirclesBackPageController->setCurrentPage(
            CircleGrid::pageAt(scrollView->contentOffset().x(), scrollView->width()));
}

void ZazAzozuvMainViewController::intoOneCircle(int index)
{
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        CommonHelp::alertWithMessage(QStringLiteral("请先打开网络"));
        return;
    }
    if (index < 0 || index >= m_myCircles.size())
        return;
    const Circle& circle = m_myCircles.at(index);
    const int clubType = circle.clubType();
    push(clubType == 0 ? Destinations::createdCircleHome.make(circle.toDic())
                       : Destinations::clubEssenceAndServe.make(circle.toDic()));
    UsageAnalytics::event(QStringLiteral("intoOneCircle"),
                          {{QStringLiteral("clubType"), QString::asprintf("%d", clubType)}});
}

// ---- Column community ----

void ZazAzozuvMainViewController::addBbsView()
{
    const QVariantList rows = listOf(m_allValueDic, "my_bbs");
    // Without column circles the section built before stays, with its own rows.
    if (rows.isEmpty())
        return;
    m_bbsData = rows;
    delete m_bbsBackView;
    const int n = rows.size();
    const int top = (m_myCircleBackView ? bottomOf(m_myCircleBackView) : 0) + 5;
    QWidget* section = CommonHelp::createViewWithFrame(QRectF(0, top, 320, 30 + 60 * n + 15), kPageGrey,
                                                       m_backScrollView->contentView());
    section->setObjectName(QStringLiteral("bbsBackView"));
    m_bbsBackView = section;
    CommonHelp::createLabelWithFrame(QRectF(18, 3, 120, 30), QStringLiteral("专栏社区"), QColor(153, 153, 153),
                                     AppFont::font(13), section);
    auto* table = new TableView(TableView::Style::Plain, section);
    table->setObjectName(QStringLiteral("bbsTableview"));
    table->setGeometry(0, 33, 320, BBSMainTableViewCell::rowHeight * n);
    table->setBackgroundColor(kPageGrey);
    table->setSeparatorsHidden(true);
    table->setScrollEnabled(false);
    table->setDataSource(this);
    table->setDelegate(this);
    m_bbsTableview = table;
    table->show();
    table->reloadData();
    section->show();
    m_backScrollView->setContentSize(QSize(320, bottomOf(section) + 44));
}

int ZazAzozuvMainViewController::numberOfRows(TableView*, int)
{
    return m_bbsData.size();
}

int ZazAzozuvMainViewController::heightForRow(TableView*, const IndexPath&)
{
    return BBSMainTableViewCell::rowHeight;
}

TableViewCell* ZazAzozuvMainViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<BBSMainTableViewCell*>(tableView->dequeueReusableCell(QStringLiteral("bbsCell")));
    if (!cell)
        cell = new BBSMainTableViewCell(QStringLiteral("bbsCell"));
    cell->setObjectName(QStringLiteral("bbsRow_%1").arg(indexPath.row));
    cell->setCircle(Circle(m_bbsData.value(indexPath.row).toMap()));
    return cell;
}

void ZazAzozuvMainViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_bbsData.size())
        return;
    push(Destinations::productExperienceArea.make(Circle(m_bbsData.at(indexPath.row).toMap()).toDic()));
}

// ---- Personal menu ----

void ZazAzozuvMainViewController::my()
{
    // Opening, open or already sliding out: the button closes the menu (a closing slide starts
    // again from where the menu is).
    if (m_menu) {
        m_menu->slideOut();
        return;
    }
    const bool news = UserDefaults::standard().integerForKey(QStringLiteral("friend_notice_flag")) != 0;
    m_menu = new PersonalMenuView(news, height(), this);
    connect(m_menu, &PersonalMenuView::rowChosen, this, &ZazAzozuvMainViewController::openMenuRow);
    m_menu->show();
    m_menu->raise();
    m_menu->slideIn();
}

void ZazAzozuvMainViewController::openMenuRow(int row)
{
    const QString own = ownServerId();
    auto postList = [this](const QString& title, const QString& category) {
        ViewController* list = Destinations::postsList.make(category, QString());
        list->setTitle(title);
        push(list);
    };
    switch (row) {
    case 0:
        postList(QStringLiteral("好友动态"), QStringLiteral("friend"));
        break;
    case 1:
        push(Destinations::myTopics.make(own));
        break;
    case 2:
        postList(QStringLiteral("我的收藏"), QStringLiteral("my_collect"));
        break;
    case 3:
        toHealthExpertAndCircleJoinWtihId(own);
        break;
    case 4:
        push(new NoticeInfoViewController);
        break;
    default:
        break;
    }
}

void ZazAzozuvMainViewController::toHealthExpertAndCircleJoinWtihId(const QString& userId)
{
    if (!m_request.beginIfReachable())
        return;
    QVariantMap expert{{"user_id", userId}, {"request_type", "0"}};
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_affiliate_status(
        expert,
        m_request.guarded([this, userId](const QVariant& expertStatus, const std::optional<ClientError>& error) {
            if (error || expertStatus.typeId() != QMetaType::QVariantMap) {
                m_request.fail(error);
                return;
            }
            // The page stays held over both questions.
            QVariantMap institution{{"user_id", userId}, {"request_type", "1"}};
            QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_affiliate_status(
                institution, m_request.guarded([this, expertStatus](const QVariant& circleStatus,
                                                                     const std::optional<ClientError>& error) {
                    if (error || circleStatus.typeId() != QMetaType::QVariantMap) {
                        m_request.fail(error);
                        return;
                    }
                    push(Destinations::partnerApplication.make(expertStatus.toMap(), circleStatus.toMap()));
                    m_request.finish();
                }));
        }));
}
