#include "CommunityFixture.h"

#include "community/ArticleDetailsViewController.h"
#include "community/CircleTheMainServiceViewController.h"
#include "community/FocusOnCircleAndHealthExpertsViewController.h"
#include "community/HealthExpertsServeViewController.h"
#include "community/NoticeInfoViewController.h"
#include "community/ServiceMenuGrid.h"
#include "community/rules/User.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/LoadFailureView.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/WebPageView.h"
#include "platform/sdk/WeChatClient.h"
#include "reports/AnalysisReportBaseViewController.h"
#include "ui/AnalysisChoiceButton.h"
#include "ui/LoadAnimationView.h"
#include "ui/RequestFailView.h"
#include "ui/ShareView.h"
#include "ui/ZazAzozuvTool.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

using PagesTest = CommunityFixture;

const QString kMeasurementPath = QStringLiteral("/api/v5/measurements/single.json");

QVariantList experts(int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << QVariantMap{{"user_id", 60 + i}, {"account_name", QStringLiteral("专家%1").arg(i)}, {"star_rating", 8},
                            {"role_type", 1}};
    return list;
}

} // namespace

TEST_F(PagesTest, NoticeNamesTheRegulationAndScrollsToItsEnd)
{
    for (const int height : {568, 480}) {
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        pushOnOpener(new NoticeInfoViewController);
        auto* page = qobject_cast<NoticeInfoViewController*>(topScreen());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->title(), "须知声明");
        EXPECT_EQ(TestUi::text(TestUi::findWidget(page, "noticeTitle")), "互联网电子公告服务管理规定");
        QLabel* body = page->bodyLabel();
        EXPECT_EQ(body->x(), 10);
        EXPECT_EQ(body->y(), 30);
        EXPECT_EQ(page->scrollView()->contentSize().height(), body->height() + 50);
        TestUi::saveScreenshot(window.get(), height == 568 ? QString("community_notice") : QString("community_notice_480"));
    }
}

TEST_F(PagesTest, NoticeBackReturnsToTheRootOfTheStack)
{
    pushOnOpener(new QuenvarBaseViewController);
    navigation->pushViewController(new NoticeInfoViewController, false);
    TestUi::settle();
    auto* back = qobject_cast<QAbstractButton*>(topScreen()->navigationItem()->leftBarButtonItem()->customView());
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(TestUi::tap(back));
    ASSERT_TRUE(waitUntil([&] { return topScreen() && topScreen()->objectName() == "opener"; }))
        << "not the page in between";
}

TEST_F(PagesTest, ArticleLoadsItsWebPageAndSharesTheTilePicture)
{
    server->on("GET", "/article", ScriptedReply::raw(200, "text/html; charset=utf-8",
                                                     "<html><body><h1>春天怎样减脂</h1><p>多走路。</p></body></html>"));
    QImage picture(90, 50, QImage::Format_RGB32);
    picture.fill(Qt::green);
    for (const int height : {568, 480}) {
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        auto* page = new ArticleDetailsViewController;
        page->setOneArticle({{"title", "春天怎样减脂"}, {"link_url", server->url("/article")}, {"img_url", "http://x/p.png"}});
        page->setArticleImage(picture);
        pushOnOpener(page);
        EXPECT_EQ(page->webView()->height(), height - 64);
        ASSERT_TRUE(waitUntil([&] { return !page->webView()->isLoading() && page->loadAnimationView() == nullptr; }));
        EXPECT_FALSE(page->webView()->failureView()->isVisible());
        page->share();
        ASSERT_TRUE(waitUntil([&] { return window->findChild<ShareView*>() != nullptr; }));
        TestUi::settle();
        TestUi::saveScreenshot(window.get(), height == 568 ? QString("community_article_share")
                                                           : QString("community_article_share_480"));
        TestUi::dismissAlerts();
    }
}

TEST_F(PagesTest, ArticleShareCarriesTheRecordAndPictureEveryTime)
{
    auto* page = new ArticleDetailsViewController;
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    page->setOneArticle({{"title", "t"}, {"link_url", server->url("/none")}});
    page->setArticleImage(picture);
    pushOnOpener(page);
    for (int i = 0; i < 2; ++i) {
        page->shareTo(2);
        EXPECT_EQ(page->oneArticle().value("shareImage").value<QImage>(), picture);
        EXPECT_EQ(page->oneArticle().value("title").toString(), "t");
    }
}

TEST_F(PagesTest, ArticleThatCannotLoadStopsTheOverlayAndShowsTheFailure)
{
    const struct {
        const char* link;
    } cases[] = {{"javascript:alert(1)"}, {"file:///etc/passwd"}, {""}, {"http://127.0.0.1:1/gone"}};
    for (const auto& c : cases) {
        auto* page = new ArticleDetailsViewController;
        page->setOneArticle({{"link_url", c.link}});
        pushOnOpener(page);
        ASSERT_TRUE(waitUntil([&] { return page->findChild<RequestFailView*>() &&
                                           page->findChild<RequestFailView*>()->isVisible(); }))
            << c.link;
        EXPECT_EQ(page->loadAnimationView(), nullptr) << c.link;
        if (QString(c.link).startsWith("javascript"))
            TestUi::saveScreenshot(window.get(), "community_article_failed");
    }
}

TEST_F(PagesTest, FollowedScreenShowsTheUsersCirclesAndExperts)
{
    const struct {
        int circles;
        int experts;
        int panelHeight;  // 0: no circles panel
        int gridPages;
        int stripWidth;  // 56.8 × (experts + 1), to the nearest point as the buttons are placed
    } cases[] = {{3, 2, 94, 1, 170}, {4, 0, 152, 1, 57}, {6, 7, 152, 2, 454}, {0, 0, 0, 0, 57}, {0, 4, 0, 0, 284}};
    for (const auto& c : cases) {
        QVariantMap data = homeData(0, c.circles, 0);
        data.insert("my_expert", experts(c.experts));
        answer(kHomePath, data);
        auto* page = new FocusOnCircleAndHealthExpertsViewController("66");
        pushOnOpener(page);
        ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(page, "followedExpertsPanel") != nullptr; })) << c.circles;
        EXPECT_EQ(queryValue(requestsTo(kHomePath).last(), "user_id"), "66");
        QWidget* circles = TestUi::findWidget(page, "followedCirclesPanel");
        EXPECT_EQ(circles ? circles->height() : 0, c.panelHeight) << c.circles;
        if (circles) {
            auto* grid = TestUi::find<ScrollView>(circles, "followedCirclesGrid");
            EXPECT_EQ(grid->contentSize().width(), 288 * c.gridPages) << c.circles;
            EXPECT_EQ(TestUi::findWidget(circles, "addCircleTile"), nullptr);
        }
        QWidget* expertsPanel = TestUi::findWidget(page, "followedExpertsPanel");
        EXPECT_EQ(expertsPanel->y(), c.panelHeight + 30);
        EXPECT_EQ(TestUi::findWidget(page, "noExpertsText") != nullptr, c.experts == 0);
        EXPECT_EQ(TestUi::find<ScrollView>(expertsPanel, "followedExpertsStrip")->contentSize(), QSize(c.stripWidth, 70))
            << c.experts;
        if (c.experts == 2) {
            EXPECT_EQ(TestUi::text(TestUi::findWidget(expertsPanel, "expertButton_1")), "专家1");
            TestUi::saveScreenshot(window.get(), "community_followed");
            ScreenProfile::setHeight(480);
            window = std::make_unique<Window>();
            auto* small = new FocusOnCircleAndHealthExpertsViewController("66");
            pushOnOpener(small);
            ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(small, "expertButton_1") != nullptr; }));
            TestUi::saveScreenshot(window.get(), "community_followed_480");
            ScreenProfile::setHeight(568);
            window = std::make_unique<Window>();
        }
    }
}

TEST_F(PagesTest, FollowedScreenOfflineStaysEmpty)
{
    setReachable(false);
    auto* page = new FocusOnCircleAndHealthExpertsViewController("66");
    pushOnOpener(page);
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    EXPECT_TRUE(requestsTo(kHomePath).isEmpty());
    EXPECT_EQ(TestUi::findWidget(page, "followedExpertsPanel"), nullptr);
}

TEST_F(PagesTest, ServiceMenusSayTheServicesAreNotOpenYet)
{
    for (const int height : {568, 480}) {
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        auto* page = new CircleTheMainServiceViewController;
        pushOnOpener(page);
        EXPECT_EQ(TestUi::alertMessage(), "服务功能暂未开通");
        TestUi::dismissAlerts();
        ScrollView* scroll = page->grid()->scrollView();
        EXPECT_EQ(scroll->height(), height - 44);
        EXPECT_EQ(scroll->contentSize().height(), height - 64);
        EXPECT_EQ(TestUi::findWidget(scroll, "serviceDivider")->height(), height);
        for (AnalysisChoiceButton* button : page->grid()->buttons()) {
            ASSERT_TRUE(TestUi::tap(button));
            TestUi::settle();
            EXPECT_EQ(topScreen(), page);
            EXPECT_EQ(TestUi::alertMessage(), "服务功能暂未开通") << button->title().toStdString();
            TestUi::dismissAlerts();
        }
        TestUi::saveScreenshot(window.get(),
                               height == 568 ? QString("community_service_menu") : QString("community_service_menu_480"));
        navigation->popViewController(false);
        TestUi::settle();
        navigation->pushViewController(new CircleTheMainServiceViewController, false);
        TestUi::settle();
        EXPECT_EQ(TestUi::alertMessage(), "服务功能暂未开通") << "on every visit";
        TestUi::dismissAlerts();
    }
}

TEST_F(PagesTest, ExpertServiceChildFollowsTheTheme)
{
    auto* page = new HealthExpertsServeViewController;
    pushOnOpener(page);
    EXPECT_TRUE(TestUi::alertMessage().isEmpty());
    const QList<AnalysisChoiceButton*> buttons = page->grid()->buttons();
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_EQ(buttons.at(3)->title(), "健康专家");
    EXPECT_NE(buttons.at(0)->titleColor(), QColor(Qt::black));
    for (AnalysisChoiceButton* button : buttons) {
        ASSERT_TRUE(TestUi::tap(button));
        EXPECT_EQ(TestUi::alertMessage(), "服务功能暂未开通") << button->title().toStdString();
        TestUi::dismissAlerts();
    }
    EXPECT_EQ(topScreen(), page);
}

TEST_F(PagesTest, SharedMeasurementOpensItsReportInReportUnits)
{
    ZazAzozuvTool::updateRemarkWithUserId("31", "老张");
    server->on("PUT", kMeasurementPath,
               ScriptedReply::envelope(20000, QVariantMap{{"measurements", QVariantMap{{"weight", "61.5"},
                                                                                       {"bmr", "145"},
                                                                                       {"bone", "26"},
                                                                                       {"score", "88.0"},
                                                                                       {"gender", "1"}}}}));
    pushOnOpener(new QuenvarBaseViewController);
    ViewController* opener = topScreen();
    ZazAzozuvTool::toMeasurementWithId("777", opener, User(QVariantMap{{"user_id", "31"}, {"account_name", "zhang"}}));
    EXPECT_TRUE(ZazAzozuvTool::isOpeningMeasurement());
    ASSERT_TRUE(waitUntil([&] { return topScreen() != opener; }));
    EXPECT_FALSE(ZazAzozuvTool::isOpeningMeasurement());
    auto* report = qobject_cast<AnalysisReportBaseViewController*>(topScreen());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(queryValue(requestsTo(kMeasurementPath).first(), "measurement_id"), "777");
}

TEST_F(PagesTest, AGoneMeasurementSaysSoAndTheNextCardStillOpens)
{
    server->on("PUT", kMeasurementPath, ScriptedReply::envelope(20000, QVariantMap{{"measurements", "deleted"}}));
    pushOnOpener(new QuenvarBaseViewController);
    ViewController* opener = topScreen();
    ZazAzozuvTool::toMeasurementWithId("1", opener, User());
    ASSERT_TRUE(waitUntil([] { return !TestUi::alertMessage().isEmpty(); }));
    EXPECT_EQ(TestUi::alertMessage(), "没有找到关联的测量数据！");
    TestUi::dismissAlerts();
    ZazAzozuvTool::toMeasurementWithId("2", opener, User());
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kMeasurementPath).size() == 2; }));

    setReachable(false);
    ASSERT_TRUE(waitUntil([] { return !ZazAzozuvTool::isOpeningMeasurement(); }));
    TestUi::dismissAlerts();
    ZazAzozuvTool::toMeasurementWithId("3", opener, User());
    EXPECT_EQ(TestUi::alertMessage(), "无网络连接，请先打开网络！");
    EXPECT_EQ(opener->findChild<LoadAnimationView*>(), nullptr);
}

TEST_F(PagesTest, OpeningAccountsByRole)
{
    const QString userDetail = QStringLiteral("/api/v5/healths/user_detail.json");
    const QString clubDetail = QStringLiteral("/api/v5/healths/club_detail.json");
    answer(userDetail, QVariantMap{{"relation_flag", 0}, {"user_id", "41"}, {"purview", QVariantList()}}, 400);
    answer(clubDetail, QVariantMap{{"club_id", "502"}, {"club_name", "夜跑团"}, {"club_category_id", -1}});
    pushOnOpener(new QuenvarBaseViewController);
    ViewController* opener = topScreen();

    ZazAzozuvTool::checkUserInfoWithUser(User(QVariantMap{{"user_id", "41"}, {"role_type", 0}}), opener, "9");
    ASSERT_TRUE(ZazAzozuvTool::isOpeningUser());
    // While the person's detail is asked for, a circle waits and an expert opens at once.
    ZazAzozuvTool::checkUserInfoWithUser(User(QVariantMap{{"user_id", "502"}, {"role_type", 2}}), opener, QString());
    ZazAzozuvTool::checkUserInfoWithUser(User(QVariantMap{{"user_id", "60"}, {"role_type", 1}}), opener, QString());
    ASSERT_TRUE(waitUntil([&] { return topScreen() != opener; }));
    EXPECT_EQ(topScreen()->objectName(), "HealthExpertsDetailsViewController");
    EXPECT_EQ(topScreen()->property("expertId").toString(), "60");
    ASSERT_TRUE(waitUntil([&] { return !ZazAzozuvTool::isOpeningUser(); }));
    EXPECT_TRUE(requestsTo(clubDetail).isEmpty());
    EXPECT_EQ(queryValue(requestsTo(userDetail).first(), "club_id"), "9");
    ASSERT_TRUE(waitUntil([&] { return topScreen()->objectName() == "FamilyAndFriendInfoViewController"; }));
    navigation->popToRootViewController(false);
    TestUi::settle();
    opener = topScreen();

    // A circle's account opens with its own id, whatever circle the caller is in.
    ZazAzozuvTool::checkUserInfoWithUser(User(QVariantMap{{"user_id", "502"}, {"role_type", 2}}), opener, "9");
    ASSERT_TRUE(waitUntil([&] { return topScreen() != opener; }));
    const RecordedRequest asked = requestsTo(clubDetail).first();
    EXPECT_EQ(queryValue(asked, "club_id"), "502");
    EXPECT_EQ(queryValue(asked, "role_type"), "2");
    EXPECT_EQ(queryValue(asked, "user_id"), "1024");
    EXPECT_EQ(topScreen()->objectName(), "CircleDetailsViewController");
    EXPECT_EQ(topScreen()->property("circle").toMap().value("club_name").toString(), "夜跑团");
    EXPECT_EQ(topScreen()->property("circle").toMap().value("club_category_id").toInt(), -1);
}
