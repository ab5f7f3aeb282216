#include "CircleAdminFixture.h"

#include "community/admin/CreatedCircleEntertainmentCompareViewController.h"
#include "community/admin/CreatedCircleHomeEntertainmentViewController.h"
#include "community/admin/RankingCell.h"
#include "community/rules/CompareRankRecord.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/OptionBar.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/Switch.h"
#include "platform/kit/TableView.h"
#include "store/DBUser.h"
#include "ui/ImageLibrary.h"

#include "support/Finger.h"

#include <QLabel>
#include <QTest>

namespace {

const QString kRaceEndpoint = QStringLiteral("healths/race.json");

QVariantMap row(int ranking, const QVariant& value, const QString& name, const QVariant& avatar, const QVariant& gender,
                int iFlag = 0)
{
    return {{"user_id", 100 + ranking}, {"account_name", name}, {"avatar", avatar}, {"gender", gender},
            {"ranking", ranking},       {"value", value},       {"i_flag", iFlag}};
}

QVariantMap reply(const QVariantList& rows, int myRanking, const QVariant& myValue)
{
    return {{"top_list", rows}, {"my", QVariantMap{{"ranking", myRanking}, {"value", myValue}}}};
}

QVariantMap healthReply()
{
    return reply({row(1, 86, "amy", "http://127.0.0.1:1/a.JPG", 1), row(2, 80.26, "老王", "", 1, 1),
                  row(3, 70, "cy", QVariant(), QVariant::fromValue(nullptr))},
                 2, 80.26);
}

// Answers each request of the game by its flag and gender.
struct RaceAnswers
{
    QVariantMap men = healthReply();
    QVariantMap women = reply({row(1, 90, "dee", "", 0)}, 0, 0);
    QVariantMap measurement = reply({row(1, 12, "老王", "", 1, 1)}, 1, 12);
    QVariantMap kicked = reply({row(1, 3, "eve", "", 0)}, 0, 0);
    int delay = 0;
};

class CompareGameScreenTest : public CircleAdminFixture
{
protected:
    void serve(const RaceAnswers& answers)
    {
        server->on("GET", apiPath(kRaceEndpoint), [answers](const RecordedRequest& request) {
            const QString flag = request.field("request_flag");
            QVariantMap data = flag == "measurement" ? answers.measurement
                             : flag == "kicked"      ? answers.kicked
                             : request.field("gender") == "0" ? answers.women
                                                               : answers.men;
            ScriptedReply answer = ScriptedReply::envelope(20000, data);
            answer.after(answers.delay);
            return answer;
        });
    }

    CreatedCircleEntertainmentCompareViewController* showGame()
    {
        auto* game = new CreatedCircleEntertainmentCompareViewController(Circle(QVariantMap{{"club_id", 321}}));
        pushOnOpener(game);
        return game;
    }

    static bool loaded(CreatedCircleEntertainmentCompareViewController* game)
    {
        return !game->isBusy() && game->isLoaded(game->shownList());
    }

    static QString rankLine(CreatedCircleEntertainmentCompareViewController* game)
    {
        return game->myRankLabel()->text();
    }

    static bool tapTab(CreatedCircleEntertainmentCompareViewController* game, int tab)
    {
        OptionBar* bar = game->optionBar();
        if (!TestUi::isTappable(bar))
            return false;
        Finger::tapAt(bar, bar->optionRect(tab).center());
        TestUi::settle();
        return true;
    }

    static QString recordPath() { return AppHome::documentFilePath(CompareRankRecord::fileName()); }
};

} // namespace

TEST_F(CompareGameScreenTest, TheHealthRankingShowsRowsAndTheOwnPlace)
{
    serve({});
    CreatedCircleEntertainmentCompareViewController* game = showGame();
    EXPECT_EQ(game->title(), "比一比");
    ASSERT_TRUE(waitUntil([&] { return loaded(game); }));
    const RecordedRequest sent = requestsTo(apiPath(kRaceEndpoint)).first();
    EXPECT_EQ(sent.field("user_id"), "1024");
    EXPECT_EQ(sent.field("club_id"), "321");
    EXPECT_EQ(sent.field("request_flag"), "score");
    EXPECT_EQ(sent.field("gender"), "1") << "the switch starts on the men's list";
    EXPECT_EQ(rankLine(game), "您当前的排名为 2,排名没变化") << "a first visit has no last place";
    EXPECT_TRUE(game->genderSwitch()->isVisible());
    EXPECT_EQ(game->myRankLabel()->width(), 220);

    TableView* table = game->rankTableView();
    ASSERT_EQ(table->numberOfRows(0), 3);
    auto* first = qobject_cast<RankingCell*>(table->cellForRow({0, 0}));
    auto* second = qobject_cast<RankingCell*>(table->cellForRow({0, 1}));
    auto* third = qobject_cast<RankingCell*>(table->cellForRow({0, 2}));
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->nameLabel()->text(), "amy");
    EXPECT_EQ(first->rankContentLabel()->text(), "86.0 分");
    EXPECT_EQ(second->rankContentLabel()->text(), "80.3 分");
    EXPECT_TRUE(first->medal()->isVisible());
    // A capital "JPG" is no picture address: the row shows the default head of its gender.
    EXPECT_TRUE(first->avatarImageView()->imageURL().isEmpty());
    EXPECT_EQ(first->avatarImageView()->image(), ImageLibrary::imageNamed("common_headPortrait_male.png"));
    EXPECT_EQ(third->avatarImageView()->image(), ImageLibrary::imageNamed("common_headPortrait_female.png"));
    TestUi::saveScreenshot(window.get(), "compare_health");
}

TEST_F(CompareGameScreenTest, EachTabLoadsOnceWithItsOwnTexts)
{
    serve({});
    CreatedCircleEntertainmentCompareViewController* game = showGame();
    ASSERT_TRUE(waitUntil([&] { return loaded(game); }));
    struct Case
    {
        int tab;
        const char* flag;
        QString line;
        QString firstRow;
        const char* picture;
    };
    const Case cases[] = {{1, "measurement", "您当前的排名为 1,排名没变化", "连续测量 12 天", "compare_diligence"},
                          {2, "kicked", "今天没有人关心您", "被踢 3 次", "compare_care"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(tapTab(game, c.tab));
        ASSERT_TRUE(waitUntil([&] { return game->currentIndex() == c.tab && loaded(game); })) << c.flag;
        EXPECT_EQ(requestsTo(apiPath(kRaceEndpoint)).last().field("request_flag"), c.flag);
        EXPECT_FALSE(requestsTo(apiPath(kRaceEndpoint)).last().hasField("gender"));
        EXPECT_EQ(rankLine(game), c.line);
        EXPECT_FALSE(game->genderSwitch()->isVisible());
        EXPECT_EQ(game->myRankLabel()->width(), 290);
        auto* cell = qobject_cast<RankingCell*>(game->rankTableView()->cellForRow({0, 0}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->rankContentLabel()->text(), c.firstRow);
        TestUi::saveScreenshot(window.get(), c.picture);
    }
    ASSERT_TRUE(tapTab(game, 0));
    TestUi::settle();
    EXPECT_EQ(requestsTo(apiPath(kRaceEndpoint)).size(), 3) << "a loaded list is not asked for again";
}

TEST_F(CompareGameScreenTest, TheOtherGendersListDoesNotRankTheUser)
{
    serve({});
    CreatedCircleEntertainmentCompareViewController* game = showGame();
    ASSERT_TRUE(waitUntil([&] { return loaded(game); }));
    ASSERT_TRUE(TestUi::tap(game->genderSwitch()));
    ASSERT_TRUE(waitUntil([&] { return game->shownList() == CreatedCircleEntertainmentCompareViewController::WomenHealth && loaded(game); }));
    EXPECT_EQ(requestsTo(apiPath(kRaceEndpoint)).last().field("gender"), "0");
    EXPECT_EQ(rankLine(game), "您不处于该排行榜中");
    EXPECT_EQ(game->rankTableView()->numberOfRows(0), 1);
}

TEST_F(CompareGameScreenTest, NothingChangesWhileARequestIsOut)
{
    RaceAnswers answers;
    answers.delay = 800;
    serve(answers);
    CreatedCircleEntertainmentCompareViewController* game = showGame();
    ASSERT_TRUE(game->isBusy());
    EXPECT_EQ(rankLine(game), "加载中...");
    ASSERT_TRUE(TestUi::tap(game->genderSwitch()));
    EXPECT_FALSE(game->genderSwitch()->isOn()) << "the switch springs back";
    ASSERT_TRUE(tapTab(game, 1));
    EXPECT_EQ(game->currentIndex(), 0);
    EXPECT_EQ(game->optionBar()->selectedIndex(), 0);
    game->refreshData();
    ASSERT_TRUE(waitUntil([&] { return loaded(game); }));
    TestUi::settle();
    EXPECT_EQ(requestsTo(apiPath(kRaceEndpoint)).size(), 1);
}

TEST_F(CompareGameScreenTest, LeavingRecordsTheLoadedPlacesAndKeepsTheOthers)
{
    ASSERT_TRUE(PropertyList::write(recordPath(), QVariantMap{{"321_measure_1024", qint64(4)},
                                                              {"321_score_male_1024", qint64(5)},
                                                              {"77_shake_1024", qint64(9)}}));
    serve({});
    CreatedCircleEntertainmentCompareViewController* game = showGame();
    ASSERT_TRUE(waitUntil([&] { return loaded(game); }));
    EXPECT_EQ(rankLine(game), "您当前的排名为 2,上升了 3 名！");
    // The women's list replies last: it is no place of this man.
    ASSERT_TRUE(TestUi::tap(game->genderSwitch()));
    ASSERT_TRUE(waitUntil([&] { return loaded(game); }));
    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_EQ(PropertyList::read(recordPath()).toMap(),
              (QVariantMap{{"321_measure_1024", qint64(4)},
                           {"321_score_male_1024", qint64(2)},
                           {"77_shake_1024", qint64(9)}}))
        << "the unseen rankings keep their places";
}

TEST_F(CompareGameScreenTest, AWomanReadsHerPlaceFromTheWomensList)
{
    QVariantMap owner = DBUser().findWithUid(QStringLiteral("1"));
    owner.insert("gender", "0");
    DBUser().saveUserInfo(owner, 0);
    ASSERT_TRUE(PropertyList::write(recordPath(), QVariantMap{{"321_score_female_1024", qint64(1)}}));
    RaceAnswers answers;
    answers.women = reply({row(1, 95, "dee", "", 0), row(3, 60, "我", "", 0, 1)}, 3, 60);
    serve(answers);
    CreatedCircleEntertainmentCompareViewController* game = showGame();
    ASSERT_TRUE(waitUntil([&] { return loaded(game); }));
    EXPECT_EQ(rankLine(game), "您不处于该排行榜中") << "the men's list comes first";
    ASSERT_TRUE(TestUi::tap(game->genderSwitch()));
    ASSERT_TRUE(waitUntil([&] { return game->isLoaded(CreatedCircleEntertainmentCompareViewController::WomenHealth) && !game->isBusy(); }));
    EXPECT_EQ(rankLine(game), "您当前的排名为 3,下降了 2 名！");
    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_EQ(PropertyList::read(recordPath()).toMap().value("321_score_female_1024").toInt(), 3);
}

TEST_F(CompareGameScreenTest, OfflineOpeningShowsNothingUntilAPull)
{
    setReachable(false);
    CreatedCircleEntertainmentCompareViewController* game = showGame();
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    EXPECT_TRUE(rankLine(game).isEmpty());
    EXPECT_EQ(game->rankTableView()->numberOfRows(0), 0);
    TestUi::dismissAlerts();
    setReachable(true);
    serve({});
    game->rankTableView()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return loaded(game); }));
    EXPECT_EQ(game->rankTableView()->numberOfRows(0), 3);
}

TEST_F(CompareGameScreenTest, RankingsOnTheSmallScreen)
{
    useScreenHeight(480);
    serve({});
    CreatedCircleEntertainmentCompareViewController* game = showGame();
    ASSERT_TRUE(waitUntil([&] { return loaded(game); }));
    EXPECT_EQ(game->rankTableView()->height(), 333);
    TestUi::saveScreenshot(window.get(), "compare_health_480");
    for (int tab : {1, 2}) {
        ASSERT_TRUE(tapTab(game, tab));
        ASSERT_TRUE(waitUntil([&] { return game->currentIndex() == tab && loaded(game); }));
        TestUi::saveScreenshot(window.get(), tab == 1 ? "compare_diligence_480" : "compare_care_480");
    }
}

TEST_F(CompareGameScreenTest, TheGamesPageOpensTheCompareGameOfItsCircle)
{
    serve(RaceAnswers());
    auto* games = new CreatedCircleHomeEntertainmentViewController(Circle(QVariantMap{{"club_id", 321}}));
    pushOnOpener(games);
    ASSERT_TRUE(waitUntil([games] { return games->compareButton() && games->compareButton()->isVisible(); }));
    EXPECT_EQ(games->compareButton()->title(), QStringLiteral("比一比"));
    TestUi::saveScreenshot(window.get(), "circle_games");

    ASSERT_TRUE(TestUi::tap(games->compareButton()));
    ASSERT_TRUE(waitUntil([this, games] { return topScreen() != games; }));
    auto* game = qobject_cast<CreatedCircleEntertainmentCompareViewController*>(topScreen());
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(waitUntil([game] { return loaded(game); }));
    EXPECT_EQ(requestsTo(apiPath(kRaceEndpoint)).first().field("club_id"), "321");
}

TEST_F(CompareGameScreenTest, TheGamesPageOnTheSmallScreen)
{
    useScreenHeight(480);
    auto* games = new CreatedCircleHomeEntertainmentViewController(Circle(QVariantMap{{"club_id", 321}}));
    pushOnOpener(games);
    ASSERT_TRUE(waitUntil([games] { return games->compareButton() && games->compareButton()->isVisible(); }));
    EXPECT_TRUE(TestUi::isTappable(games->compareButton()));
    TestUi::saveScreenshot(window.get(), "circle_games_480");
}
