#include "CircleScreenFixture.h"

#include "community/circles/AddCircleListViewController.h"
#include "community/circles/AddCirclePopularViewCell.h"
#include "community/circles/CircleDetailsViewController.h"
#include "community/circles/CreatedCircleDetailsViewController.h"
#include "community/circles/CreatedCircleHomeViewController.h"
#include "community/circles/JoinTheCircleViewController.h"
#include "community/circles/PopularCircleRankingViewController.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/OptionBar.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Switch.h"

#include <QLabel>

namespace {

class RankingTest : public CircleScreenFixture
{
protected:
    // The add-circle page on a stack, its week ranking holding `circles` after the first page.
    PopularCircleRankingViewController* openRanking(const QVariantList& circles)
    {
        answer(kListPath, QVariantMap{{"page", 1}, {"club_list", circles}});
        page = new AddCircleListViewController;
        pushOnOpener(page);
        PopularCircleRankingViewController* week = page->weekChart();
        EXPECT_TRUE(waitUntil([&] { return week->list().rows().size() == circles.size() && !week->isBusy(); }));
        TestUi::settle();
        return week;
    }

    static AddCirclePopularViewCell* row(PopularCircleRankingViewController* ranking, int index)
    {
        return qobject_cast<AddCirclePopularViewCell*>(ranking->tableView()->cellForRow({0, index}));
    }

    static QString standingTitle(PopularCircleRankingViewController* ranking, int index)
    {
        AddCirclePopularViewCell* cell = row(ranking, index);
        return cell ? cell->joinButton()->title() : QStringLiteral("<no row>");
    }

    QPointer<AddCircleListViewController> page;
};

} // namespace

TEST_F(RankingTest, FirstPageThenPagesAfterTheLastOneServed)
{
    PopularCircleRankingViewController* week =
        openRanking({circleDic(1, 0, 1, 1, 12345), circleDic(2, 1, 4, 2), circleDic(3, 0, 2, 2)});
    const QList<RecordedRequest> first = requestsTo(kListPath);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.at(0).field("request_flag"), "week");
    EXPECT_EQ(first.at(0).field("user_id"), "1024");
    EXPECT_EQ(first.at(0).field("page"), "1");
    EXPECT_EQ(TestUi::text(row(week, 0)->circleNameLabel()), "圈子1");
    // Large counts are written out whole in the row.
    EXPECT_EQ(TestUi::text(row(week, 0)->memberCountLabel()), "12345");

    // An empty page adds nothing; the next pull still asks for the page after it.
    answer(kListPath, QVariantMap{{"page", 2}, {"club_list", QVariantList()}});
    week->tableView()->loadMoreFooter()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kListPath).size() == 2 && !week->isBusy(); }));
    EXPECT_EQ(requestsTo(kListPath).at(1).field("page"), "2");
    EXPECT_EQ(week->tableView()->numberOfRows(0), 3);
    EXPECT_EQ(week->tableView()->loadMoreFooter()->state(), PullRefreshControl::State::Idle);
    EXPECT_EQ(TestUi::alertMessage(), "");

    answer(kListPath, QVariantMap{{"page", 3}, {"club_list", QVariantList{circleDic(4, 0, 1, 1)}}});
    week->tableView()->loadMoreFooter()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return week->tableView()->numberOfRows(0) == 4 && !week->isBusy(); }));
    EXPECT_EQ(requestsTo(kListPath).at(2).field("page"), "3");
    EXPECT_EQ(requestsTo(kListPath).at(2).field("request_flag"), "week");

    // The other tab is the same list of all time.
    page->optionBar()->setSelectedIndex(1);
    emit page->optionBar()->selectedIndexChanged(1);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kListPath).size() == 4; }));
    EXPECT_EQ(requestsTo(kListPath).at(3).field("request_flag"), "top");
}

TEST_F(RankingTest, FailedFirstPageLeavesAnEmptyListAndTheNextPullAsksForPageOne)
{
    refuse(kListPath, QStringLiteral("服务器忙，请稍后再试"));
    page = new AddCircleListViewController;
    pushOnOpener(page);
    PopularCircleRankingViewController* week = page->weekChart();
    ASSERT_TRUE(waitUntil([&] { return !TestUi::alertMessage().isEmpty(); }));
    EXPECT_EQ(TestUi::alertMessage(), "服务器忙，请稍后再试");
    EXPECT_EQ(week->tableView()->numberOfRows(0), 0);
    TestUi::dismissAlerts();

    answer(kListPath, QVariantMap{{"page", 1}, {"club_list", QVariantList{circleDic(1, 0, 1, 1)}}});
    week->tableView()->loadMoreFooter()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return week->tableView()->numberOfRows(0) == 1; }));
    EXPECT_EQ(requestsTo(kListPath).last().field("page"), "1");
}

TEST_F(RankingTest, FreeUserCircleJoinsAtOnceAndOpensItsHome)
{
    PopularCircleRankingViewController* week = openRanking({circleDic(7, 0, 1, 1, 20)});
    answerPost(kJoinExitPath);
    answer(kFeedPath, QVariantMap{{"club_id", 7}, {"club_name", "圈子7"}, {"topic_list", QVariantList()}});
    ASSERT_TRUE(TestUi::tap(row(week, 0)->joinButton()));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CreatedCircleHomeViewController*>(topScreen()) != nullptr; }));
    const QList<RecordedRequest> sent = requestsTo(kJoinExitPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).verb, "POST");
    EXPECT_EQ(sent.at(0).field("request_flag"), "1");
    EXPECT_EQ(sent.at(0).field("club_id"), "7");
    EXPECT_EQ(sent.at(0).field("user_id"), "1024");
    EXPECT_EQ(sent.at(0).field("role_type"), "0");
    EXPECT_EQ(qobject_cast<CreatedCircleHomeViewController*>(topScreen())->circle().clubId(), "7");

    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_EQ(standingTitle(week, 0), "退出");
    EXPECT_EQ(TestUi::text(row(week, 0)->memberCountLabel()), "21");
}

TEST_F(RankingTest, UserCircleByRequestTurnsPendingAndRefusesASecondTap)
{
    PopularCircleRankingViewController* week = openRanking({circleDic(8, 0, 1, 2, 5)});
    answerPost(kJoinExitPath);
    ASSERT_TRUE(TestUi::tap(row(week, 0)->joinButton()));
    ASSERT_TRUE(waitUntil([&] { return standingTitle(week, 0) == "已请求"; }));
    EXPECT_EQ(TestUi::text(row(week, 0)->memberCountLabel()), "5");
    EXPECT_EQ(topScreen(), page.data());
    EXPECT_EQ(row(week, 0)->joinButton()->backgroundColor(), QColor(192, 192, 192));

    ASSERT_TRUE(TestUi::tap(row(week, 0)->joinButton()));
    EXPECT_EQ(TestUi::alertMessage(), "您的申请已提交，请耐心等待");
    TestUi::settle();
    EXPECT_EQ(requestsTo(kJoinExitPath).size(), 1);
}

TEST_F(RankingTest, InstitutionJoinGoesThroughItsPremiseAndTheJoiningPageReports)
{
    PopularCircleRankingViewController* week = openRanking({circleDic(9, 1, 1, 2, 30)});
    answer(kPremisePath, QVariantMap{{"premise_content", "请向中心开放你的测量数据"},
                                     {"premise_purview", QVariantMap{{"my_measuring", "1"}}},
                                     {"user_purview", QVariantList{QVariantMap{{"flag", "my_info"}, {"name", "个人资料"}, {"value", "1"}},
                                                                   QVariantMap{{"flag", "my_measuring"}, {"name", "测量数据"}, {"value", "0"}}}}});
    ASSERT_TRUE(TestUi::tap(row(week, 0)->joinButton()));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<JoinTheCircleViewController*>(topScreen()) != nullptr; }));
    EXPECT_EQ(requestsTo(kJoinExitPath).size(), 0);
    EXPECT_EQ(requestsTo(kPremisePath).at(0).field("club_id"), "9");
    auto* joining = qobject_cast<JoinTheCircleViewController*>(topScreen());
    EXPECT_EQ(joining->circle().premiseContent(), "请向中心开放你的测量数据");
    EXPECT_EQ(TestUi::text(TestUi::findWidget(joining, "premiseContent")), "请向中心开放你的测量数据");
    // The row says nothing new until the joining page reports.
    EXPECT_EQ(standingTitle(week, 0), "加入");

    TestUi::saveScreenshot(window.get(), "circles_joining_page");
    auto* measuring = TestUi::find<Switch>(joining, "purview_my_measuring");
    ASSERT_NE(measuring, nullptr);
    EXPECT_FALSE(measuring->isOn());
    measuring->setOn(true);
    answerPost(kJoinExitPath);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(joining, "applyJoinButton")));
    ASSERT_TRUE(waitUntil([&] { return topScreen() == page.data(); }));
    const RecordedRequest sent = requestsTo(kJoinExitPath).at(0);
    EXPECT_EQ(sent.field("request_flag"), "1");
    EXPECT_EQ(sent.field("my_info"), "1");
    EXPECT_EQ(sent.field("my_measuring"), "1");
    EXPECT_EQ(standingTitle(week, 0), "已请求");
    EXPECT_EQ(TestUi::text(row(week, 0)->memberCountLabel()), "30");
}

TEST_F(RankingTest, QuitAfterConfirmationLeavesTheCircleNotJoinedWhateverItsMode)
{
    PopularCircleRankingViewController* week =
        openRanking({circleDic(11, 0, 4, 1, 10), circleDic(12, 1, 4, 3, 10)});
    answerPost(kJoinExitPath);

    // "取消" does nothing.
    ASSERT_TRUE(TestUi::tap(row(week, 0)->joinButton()));
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->title(), "温馨提示");
    EXPECT_EQ(TestUi::alertMessage(), "您确定要退出该圈子吗？");
    ASSERT_TRUE(TestUi::answerAlert(0));
    TestUi::settle();
    EXPECT_EQ(requestsTo(kJoinExitPath).size(), 0);

    for (int index : {0, 1}) {
        ASSERT_TRUE(TestUi::tap(row(week, index)->joinButton()));
        ASSERT_TRUE(TestUi::answerAlert(1));
        ASSERT_TRUE(waitUntil([&] { return standingTitle(week, index) == "加入" && !week->isBusy(); })) << index;
        EXPECT_EQ(TestUi::text(row(week, index)->memberCountLabel()), "9");
    }
    const QList<RecordedRequest> sent = requestsTo(kJoinExitPath);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).field("request_flag"), "0");
    EXPECT_EQ(sent.at(1).field("request_flag"), "0");
    EXPECT_EQ(sent.at(1).field("club_id"), "12");
    // The closed circle now offers a grey "加入" that refuses.
    EXPECT_EQ(row(week, 1)->joinButton()->backgroundColor(), QColor(192, 192, 192));
    ASSERT_TRUE(TestUi::tap(row(week, 1)->joinButton()));
    EXPECT_EQ(TestUi::alertMessage(), "该圈子不提供加入功能，换个其它感兴趣的圈子试试吧！");
    TestUi::settle();
    EXPECT_EQ(requestsTo(kJoinExitPath).size(), 2);
    EXPECT_EQ(requestsTo(kPremisePath).size(), 0);
}

TEST_F(RankingTest, RowsRefuseWhatTheCircleDoesNotAllow)
{
    PopularCircleRankingViewController* week =
        openRanking({circleDic(21, 0, 1, 4), circleDic(22, 0, 3, 2), circleDic(23, 1, 1, 3)});
    const struct {
        int row;
        bool details;
        const char* text;
    } refusals[] = {
        {0, false, "该圈子不提供加入功能，换个其它感兴趣的圈子试试吧！"},
        {0, true, "无法查看该圈子的详情，换个别的圈子试试吧！"},
        {1, false, "您的申请已提交，请耐心等待"},
        {2, false, "该圈子不提供加入功能，换个其它感兴趣的圈子试试吧！"},
    };
    for (const auto& refusal : refusals) {
        AddCirclePopularViewCell* cell = row(week, refusal.row);
        ASSERT_TRUE(TestUi::tap(refusal.details ? cell->detailsButton() : cell->joinButton()));
        EXPECT_EQ(TestUi::alertMessage(), QString::fromUtf8(refusal.text)) << refusal.row;
        TestUi::dismissAlerts();
    }
    TestUi::settle();
    EXPECT_EQ(server->requests().size(), 1);  // the first page alone
    // Not public: a red "加入" and a grey "详情"; closed: a grey "加入".
    EXPECT_EQ(row(week, 0)->joinButton()->backgroundColor(), QColor(255, 102, 102));
    EXPECT_EQ(row(week, 0)->detailsButton()->backgroundColor(), QColor(192, 192, 192));
    EXPECT_EQ(row(week, 2)->joinButton()->backgroundColor(), QColor(192, 192, 192));
    EXPECT_EQ(row(week, 2)->detailsButton()->backgroundColor(), QColor(178, 201, 75));
    EXPECT_EQ(row(week, 0)->headPortraitView()->objectName(), "circleHead_default");
}

TEST_F(RankingTest, DetailsOpenByKindAndAQuitThereLandsOnTheRow)
{
    PopularCircleRankingViewController* week = openRanking({circleDic(31, 1, 4, 2, 40), circleDic(32, 0, 1, 1, 6)});
    QVariantMap details = circleDic(31, 1, 4, 2, 41);
    details.insert("club_name", "详情里的名字");
    answer(kDetailPath, details);
    ASSERT_TRUE(TestUi::tap(row(week, 0)->detailsButton()));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CircleDetailsViewController*>(topScreen()) != nullptr; }));
    EXPECT_EQ(requestsTo(kDetailPath).at(0).field("club_id"), "31");
    auto* detailsPage = qobject_cast<CircleDetailsViewController*>(topScreen());
    EXPECT_EQ(detailsPage->circle().clubName(), "详情里的名字");
    TestUi::saveScreenshot(window.get(), "circles_institution_details");

    // Closed without a change: the row is as it was.
    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_EQ(TestUi::text(row(week, 0)->circleNameLabel()), "圈子31");

    ASSERT_TRUE(TestUi::tap(row(week, 0)->detailsButton()));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CircleDetailsViewController*>(topScreen()) != nullptr; }));
    answerPost(kJoinExitPath);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(topScreen(), "exitCircleButton")));
    EXPECT_EQ(TestUi::alertMessage(), "您确定要退出该圈子吗？");
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(waitUntil([&] { return topScreen() == page.data(); }));
    EXPECT_EQ(requestsTo(kJoinExitPath).at(0).field("request_flag"), "0");
    EXPECT_EQ(TestUi::text(row(week, 0)->circleNameLabel()), "详情里的名字");
    EXPECT_EQ(TestUi::text(row(week, 0)->memberCountLabel()), "40");
    EXPECT_EQ(standingTitle(week, 0), "加入");

    // A user circle's details page, from a circle list.
    answer(kDetailPath, circleDic(32, 0, 1, 2, 6));
    ASSERT_TRUE(TestUi::tap(row(week, 1)->detailsButton()));
    CreatedCircleDetailsViewController* created = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (created = qobject_cast<CreatedCircleDetailsViewController*>(topScreen())); }));
    EXPECT_EQ(created->createdCircleDetailsFrom(), 1);
    EXPECT_EQ(created->circle().clubId(), "32");

    // Asking to join there turns the row to "已请求" with the details circle.
    answerPost(kJoinExitPath);
    ASSERT_EQ(created->actionButton()->objectName(), "joinCircleButton");
    ASSERT_TRUE(TestUi::tap(created->actionButton()));
    ASSERT_TRUE(waitUntil([&] { return topScreen() == page.data(); }));
    TestUi::settle();
    EXPECT_EQ(standingTitle(week, 1), "已请求");
}

TEST_F(RankingTest, EveryRequestWaitsForTheOneRunning)
{
    PopularCircleRankingViewController* week =
        openRanking({circleDic(41, 0, 1, 2), circleDic(42, 1, 1, 1), circleDic(43, 0, 4, 1)});
    answerPost(kJoinExitPath, QVariantMap(), 800);
    ASSERT_TRUE(TestUi::tap(row(week, 0)->joinButton()));
    ASSERT_TRUE(week->isBusy());
    const int sentBefore = int(server->requests().size());
    TestUi::tap(row(week, 1)->joinButton());
    TestUi::tap(row(week, 1)->detailsButton());
    TestUi::tap(row(week, 2)->joinButton());
    TestUi::answerAlert(1);
    week->tableView()->loadMoreFooter()->beginRefreshing();
    EXPECT_EQ(week->tableView()->loadMoreFooter()->state(), PullRefreshControl::State::Idle);
    ASSERT_TRUE(waitUntil([&] { return !week->isBusy(); }));
    TestUi::settle();
    EXPECT_LE(int(server->requests().size()), sentBefore + 1);
    EXPECT_EQ(requestsTo(kJoinExitPath).size(), 1);
    EXPECT_EQ(requestsTo(kPremisePath).size(), 0);
    EXPECT_EQ(requestsTo(kDetailPath).size(), 0);
    EXPECT_EQ(requestsTo(kListPath).size(), 1);
    EXPECT_EQ(TestUi::alertMessage(), "");
}

TEST_F(RankingTest, OfflineNothingIsSent)
{
    PopularCircleRankingViewController* week = openRanking({circleDic(51, 0, 1, 1)});
    setReachable(false);
    ASSERT_TRUE(TestUi::tap(row(week, 0)->joinButton()));
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    TestUi::dismissAlerts();
    week->tableView()->loadMoreFooter()->beginRefreshing();
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    EXPECT_EQ(week->tableView()->loadMoreFooter()->state(), PullRefreshControl::State::Idle);
    TestUi::settle();
    EXPECT_EQ(server->requests().size(), 1);
}

TEST_F(RankingTest, JoiningPageWithoutAListReportsToTheTabTheUserCameFrom)
{
    PopularCircleRankingViewController* week = openRanking({circleDic(61, 1, 1, 2), circleDic(62, 1, 1, 2)});
    answer(kPremisePath, QVariantMap{{"premise_content", ""}, {"user_purview", QVariantList()}});
    ASSERT_TRUE(TestUi::tap(row(week, 1)->joinButton()));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<JoinTheCircleViewController*>(topScreen()) != nullptr; }));
    auto* joining = qobject_cast<JoinTheCircleViewController*>(topScreen());
    joining->setJoinTheCircleViewControllerDelegate(nullptr);
    answerPost(kJoinExitPath);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(joining, "applyJoinButton")));
    ASSERT_TRUE(waitUntil([&] { return topScreen() == page.data(); }));
    EXPECT_EQ(standingTitle(week, 1), "已请求");
    EXPECT_EQ(standingTitle(week, 0), "加入");

    // Once the other tab was shown, the week tab has no selected row and reports go elsewhere.
    emit page->optionBar()->selectedIndexChanged(1);
    EXPECT_LT(week->selectedRow(), 0);
    EXPECT_EQ(page->rankingTheUserCameFrom(), page->totalList());
    week->exitCircleSuccess();
    EXPECT_EQ(standingTitle(week, 1), "已请求");
}

TEST_F(RankingTest, PicturesInEveryStanding)
{
    for (const int height : {568, 480}) {
        useScreenHeight(height);
        PopularCircleRankingViewController* week = openRanking(
            {circleDic(71, 0, 1, 1, 12345), circleDic(72, 1, 2, 2, 88), circleDic(73, 0, 4, 1, 9),
             circleDic(74, 0, 1, 3, 3), circleDic(75, 1, 1, 4, 1)});
        EXPECT_EQ(week->tableView()->height(), ScreenProfile::height() - 144);
        TestUi::saveScreenshot(window.get(), height == 568 ? QString("circles_week_ranking")
                                                           : QString("circles_week_ranking_480"));
        week->tableView()->setContentOffset(QPointF(0, 240));
        TestUi::settle();
        TestUi::saveScreenshot(window.get(), height == 568 ? QString("circles_week_ranking_lower")
                                                           : QString("circles_week_ranking_lower_480"));
    }
}

TEST_F(RankingTest, FreeInstitutionJoinedOnItsJoiningPageOpensItsHomeWithoutAReport)
{
    PopularCircleRankingViewController* week = openRanking({circleDic(81, 1, 1, 1, 50)});
    answer(kPremisePath, QVariantMap{{"premise_content", "欢迎加入"}, {"user_purview", QVariantList()}});
    answer(kFeedPath, QVariantMap{{"club_id", 81}, {"club_name", "圈子81"}, {"topic_list", QVariantList()}});
    ASSERT_TRUE(TestUi::tap(row(week, 0)->joinButton()));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<JoinTheCircleViewController*>(topScreen()) != nullptr; }));
    answerPost(kJoinExitPath);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(topScreen(), "applyJoinButton")));
    ASSERT_TRUE(waitUntil([&] { return topScreen()->objectName() == "ClubEssenceAndServeViewController"; }));
    EXPECT_EQ(topScreen()->property("circle").toMap().value("club_id").toString(), "81");
    navigation->popToViewController(page, false);
    TestUi::settle();
    // Nobody was told: the row reads as before.
    EXPECT_EQ(standingTitle(week, 0), "加入");
    EXPECT_EQ(TestUi::text(row(week, 0)->memberCountLabel()), "50");
}

TEST_F(RankingTest, JoiningAndDetailsPagesOnTheSmallScreen)
{
    useScreenHeight(480);
    Circle circle(circleDic(9, 1, 1, 2, 30));
    circle.setPremiseContent(QStringLiteral("请向中心开放你的测量数据"));
    auto* joining = new JoinTheCircleViewController;
    joining->setCircle(circle);
    joining->setUserPurviewArray({QVariantMap{{"flag", "my_info"}, {"name", "个人资料"}, {"value", "1"}},
                                  QVariantMap{{"flag", "my_measuring"}, {"name", "测量数据"}, {"value", "0"}}});
    pushOnOpener(joining);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(joining, "premiseContent")), "请向中心开放你的测量数据");
    EXPECT_NE(TestUi::find<Switch>(joining, "purview_my_measuring"), nullptr);
    TestUi::saveScreenshot(window.get(), "circles_joining_page_480");

    auto* details = new CircleDetailsViewController;
    details->setCircle(Circle(circleDic(31, 1, 4, 2, 41)));
    navigation->pushViewController(details, false);
    TestUi::settle();
    EXPECT_EQ(details->circle().clubName(), "圈子31");
    TestUi::saveScreenshot(window.get(), "circles_institution_details_480");
}
