#pragma once

#include "community/BannerCarouselView.h"
#include "community/PersonalMenuView.h"
#include "community/PostsTitleViewDelegate.h"
#include "community/rules/Circle.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TableView.h"
#include "ui/CommunityRedPoint.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <QVariantMap>

#include <optional>

class ArticleTitleView;
class Button;
class ClientError;
class PageControl;

// The community tab's home "vuri": banners, articles and hot topics, the user's circles and the
// column community, rebuilt from the home data each time the page comes on screen, and the
// personal menu behind the navigation bar's button. The page sends one request at a time.
class ZazAzozuvMainViewController : public QuenvarBaseViewController,
                                    public CommunityRedPoint,
                                    public PostsTitleViewDelegate,
                                    private TableViewDataSource,
                                    private TableViewDelegate
{
    Q_OBJECT
public:
    // Loads its view at once, so the first home request goes out as the tab container is built.
    explicit ZazAzozuvMainViewController(QWidget* parent = nullptr);
    ~ZazAzozuvMainViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void showRedPointWithFlag(int flag) override;
    void tapOnePosts(const Posts& posts) override;

    // The home load; nothing while another request of the page is out.
    void getZazAzozuvMainAllValues();
    // The menu button: opens the personal menu, or closes it.
    void my();
    // "我要加盟": the two application states, then the partner page.
    void toHealthExpertAndCircleJoinWtihId(const QString& userId);
    // 0 articles, 1 hot topics.
    void changeArticleAndPostsWithIndex(int index);

    bool isBusy() const { return m_request.isBusy(); }
    const QVariantMap& allValues() const { return m_allValueDic; }
    int selectedTab() const { return m_selectedTab; }
    ScrollView* backScrollView() const { return m_backScrollView; }
    BannerCarouselView* banner() const { return m_banner; }
    PersonalMenuView* menu() const { return m_menu; }

private:
    void setNavigationItem();
    void addBackScrollView();
    void getUserList();
    void rebuildSections();
    // The server no longer shows this circle: its tile goes from "我的圈子".
    void dropGoneCircle(const QString& clubId);
    // Hot posts the server said are gone leave their rows.
    void dropGonePosts();
    void addAdvertisementScrollView();
    void addOptionBar();
    void clickOneOptionBarItem(Button* item);
    QWidget* newArticleAndPostsView();
    void addArticleViewWithFrame(const QRectF& frame, int index);
    void pushToArticleDetails(ArticleTitleView* tile);
    void addMyCirclesView();
    void intoOneCircle(int index);
    void addBbsView();
    void openMenuRow(int row);
    void push(ViewController* screen);

    // The circles grid's dots (the grid reports to the table delegate's scroll part).
    void scrollViewDidScroll(ScrollView* scrollView) override;
    // The column community's rows.
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    // One request at a time, the page's own and its sections' alike.
    RequestGuard m_request{this};
    QVariantMap m_allValueDic;
    ScrollView* m_backScrollView = nullptr;
    QPointer<BannerCarouselView> m_banner;
    QPointer<QWidget> m_optionBar;
    QPointer<QWidget> m_currentOptionBarItemLine;
    int m_selectedTab = -1;
    QPointer<QWidget> m_articleAndPostsView;
    QPointer<QWidget> m_myCircleBackView;
    QPointer<ScrollView> m_myCirclesBackScrollView;
    QPointer<PageControl> m_myCirclesBackPageController;
    QList<Circle> m_myCircles;
    QPointer<QWidget> m_bbsBackView;
    QPointer<TableView> m_bbsTableview;
    // The rows the shown column section was built from.
    QVariantList m_bbsData;
    QPointer<PersonalMenuView> m_menu;
    QWidget* m_xmpp_tabBarMessage = nullptr;
};
