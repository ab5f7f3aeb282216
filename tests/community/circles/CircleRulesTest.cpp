#include "community/rules/CircleRankingList.h"
#include "community/rules/CircleRowRules.h"
#include "community/rules/CircleStanding.h"
#include "community/rules/ReleaseButtonPlacement.h"

#include <gtest/gtest.h>

namespace {

Circle circleWith(int status, int purview, int members = 10, int clubType = 0)
{
    return Circle(QVariantMap{{"club_id", "77"},
                              {"club_status", status},
                              {"club_purview", purview},
                              {"member_count", members},
                              {"club_type", clubType}});
}

using Action = CircleRowRules::Tap::Action;
using CircleRowRules::Tint;

} // namespace

TEST(CircleRowRulesTest, StandingButtonByStandingAndJoiningMode)
{
    const struct {
        int status;
        int purview;
        const char* title;  // nullptr: the row keeps its title
        std::optional<Tint> tint;
        Tint details;
    } cases[] = {
        {1, 1, "加入", Tint::Red, Tint::Green},
        {1, 2, "加入", Tint::Red, Tint::Green},
        {1, 3, "加入", Tint::Grey, Tint::Green},  // closed to joining: a grey "加入"
        {1, 4, "加入", Tint::Red, Tint::Grey},    // not public: red "加入", grey "详情"
        {2, 2, "已请求", Tint::Grey, Tint::Green},
        {3, 2, "已请求", Tint::Grey, Tint::Green},
        {4, 1, "退出", Tint::Grey, Tint::Green},
        {4, 3, "退出", Tint::Grey, Tint::Green},
        {0, 1, nullptr, std::nullopt, Tint::Green},
        {0, 3, nullptr, Tint::Grey, Tint::Green},
    };
    for (const auto& c : cases) {
        const Circle circle = circleWith(c.status, c.purview);
        const CircleRowRules::StandingButtonLook look = CircleRowRules::standingButton(circle);
        if (c.title)
            EXPECT_EQ(look.title, QString::fromUtf8(c.title)) << c.status << "/" << c.purview;
        else
            EXPECT_FALSE(look.title) << c.status << "/" << c.purview;
        EXPECT_EQ(look.tint, c.tint) << c.status << "/" << c.purview;
        EXPECT_EQ(CircleRowRules::detailsButton(circle), c.details) << c.status << "/" << c.purview;
    }
}

TEST(CircleRowRulesTest, TapsAllowedOrRefusedWithTheirTexts)
{
    const QString pending = QStringLiteral("您的申请已提交，请耐心等待");
    const QString closed = QStringLiteral("该圈子不提供加入功能，换个其它感兴趣的圈子试试吧！");
    const QString hidden = QStringLiteral("无法查看该圈子的详情，换个别的圈子试试吧！");
    const struct {
        int status;
        int purview;
        Action standing;
        QString standingText;
        Action details;
        QString detailsText;
    } cases[] = {
        {1, 1, Action::Join, "", Action::Details, ""},
        {1, 2, Action::Join, "", Action::Details, ""},
        {1, 3, Action::Refuse, closed, Action::Details, ""},
        {1, 4, Action::Refuse, closed, Action::Refuse, hidden},
        {2, 2, Action::Refuse, pending, Action::Details, ""},
        {3, 1, Action::Refuse, pending, Action::Details, ""},
        {4, 1, Action::ConfirmExit, "", Action::Details, ""},
        {4, 4, Action::ConfirmExit, "", Action::Refuse, hidden},
        {0, 1, Action::Nothing, "", Action::Details, ""},
    };
    for (const auto& c : cases) {
        const Circle circle = circleWith(c.status, c.purview);
        const CircleRowRules::Tap standing = CircleRowRules::standingTap(circle);
        EXPECT_EQ(standing.action, c.standing) << c.status << "/" << c.purview;
        EXPECT_EQ(standing.refusal, c.standingText) << c.status << "/" << c.purview;
        const CircleRowRules::Tap details = CircleRowRules::detailsTap(circle);
        EXPECT_EQ(details.action, c.details) << c.status << "/" << c.purview;
        EXPECT_EQ(details.refusal, c.detailsText) << c.status << "/" << c.purview;
    }
}

TEST(CircleStandingTest, AcceptedJoinOrQuitChangesTheCircleInPlace)
{
    using CircleStanding::Flag;
    using CircleStanding::NextPage;
    const struct {
        Flag flag;
        int purview;
        int statusBefore;
        int members;
        int status;
        NextPage next;
    } cases[] = {
        {Flag::Quit, 1, 4, 9, 1, NextPage::None},
        {Flag::Quit, 2, 4, 9, 1, NextPage::None},
        // Whatever the joining mode, a member who quit is no member any more.
        {Flag::Quit, 3, 4, 9, 1, NextPage::None},
        {Flag::Quit, 4, 4, 9, 1, NextPage::None},
        {Flag::Join, 1, 1, 11, 4, NextPage::UserCircleHome},
        {Flag::Join, 2, 1, 10, 2, NextPage::None},
        {Flag::Join, 3, 1, 10, 1, NextPage::None},
    };
    for (const auto& c : cases) {
        Circle circle = circleWith(c.statusBefore, c.purview, 10);
        EXPECT_EQ(CircleStanding::applyAccepted(circle, c.flag), c.next) << int(c.flag) << "/" << c.purview;
        EXPECT_EQ(circle.memberCount(), c.members) << int(c.flag) << "/" << c.purview;
        EXPECT_EQ(circle.circleStatus(), c.status) << int(c.flag) << "/" << c.purview;
        EXPECT_EQ(circle.circlePurview(), c.purview);
    }

    // The row then refuses a second join of the closed circle it was quit from.
    Circle closed = circleWith(4, 3, 10);
    CircleStanding::applyAccepted(closed, Flag::Quit);
    EXPECT_EQ(CircleRowRules::standingButton(closed).title, QStringLiteral("加入"));
    EXPECT_EQ(CircleRowRules::standingButton(closed).tint, Tint::Grey);
    EXPECT_EQ(CircleRowRules::standingTap(closed).action, Action::Refuse);

    Circle empty = circleWith(4, 1, 0);
    CircleStanding::applyAccepted(empty, Flag::Quit);
    EXPECT_EQ(empty.memberCount(), 0);
}

TEST(CircleRankingListTest, PagesAskForThePageAfterTheLastOneServed)
{
    CircleRankingList list(QStringLiteral("week"));
    EXPECT_EQ(list.firstPageParameters("1024"),
              (QVariantMap{{"request_flag", "week"}, {"user_id", "1024"}, {"page", "1"}}));
    // A failed first page leaves page 0: the next pull asks for page 1.
    EXPECT_EQ(list.nextPageParameters("1024").value("page"), "1");

    list.appendPage({{"page", 1}, {"club_list", QVariantList{circleWith(1, 1).toDic(), circleWith(4, 2).toDic()}}});
    EXPECT_EQ(list.rows().size(), 2);
    // An empty page adds nothing but still moves the page on.
    list.appendPage({{"page", "2"}, {"club_list", QVariantList()}});
    EXPECT_EQ(list.rows().size(), 2);
    EXPECT_EQ(list.nextPageParameters("1024"),
              (QVariantMap{{"request_flag", "week"}, {"user_id", "1024"}, {"page", "3"}}));
    // Entries that are no circle are skipped.
    list.appendPage({{"page", 3}, {"club_list", QVariantList{QVariant("x"), circleWith(1, 2).toDic()}}});
    EXPECT_EQ(list.rows().size(), 3);
    EXPECT_EQ(CircleRankingList(QStringLiteral("top")).firstPageParameters("7").value("request_flag"), "top");
}

// A circle the server said is gone leaves the ranking; a report of a page opened from the list
// still lands on the row it was opened from, or nowhere when that row is the one gone.
TEST(CircleRankingListTest, AGoneCircleLeavesItsRowsAndTheSelectionFollowsItsRow)
{
    const auto circle = [](const char* id, const char* name) {
        Circle c = circleWith(1, 2, 5, 1);
        c.setClubId(QString::fromLatin1(id));
        c.setClubName(QString::fromUtf8(name));
        return c.toDic();
    };
    const auto names = [](const CircleRankingList& list) {
        QStringList shown;
        for (const Circle& row : list.rows())
            shown << row.clubName();
        return shown;
    };
    CircleRankingList list(QStringLiteral("week"));
    list.appendPage({{"page", 1}, {"club_list", QVariantList{circle("1", "甲"), circle("2", "乙"), circle("3", "丙")}}});

    // The selection below the gone row moves up with its row.
    list.selectForJoining(2, QStringLiteral("须知"), {});
    EXPECT_FALSE(list.dropCircle(QStringLiteral("9")));
    EXPECT_FALSE(list.dropCircle(QString()));
    EXPECT_TRUE(list.dropCircle(QStringLiteral("1")));
    EXPECT_EQ(names(list), (QStringList{"乙", "丙"}));
    EXPECT_EQ(list.selectedRow(), 1);
    EXPECT_TRUE(list.reportJoinRequested());
    EXPECT_EQ(list.rows().at(1).circleStatus(), 2);
    EXPECT_EQ(list.rows().at(0).circleStatus(), 1);

    // The selected row gone: a late report lands nowhere.
    EXPECT_TRUE(list.dropCircle(QStringLiteral("3")));
    EXPECT_EQ(names(list), QStringList{"乙"});
    EXPECT_EQ(list.selectedRow(), -1);
    EXPECT_FALSE(list.reportExit());
    EXPECT_EQ(list.rows().at(0).circleStatus(), 1);

    // A first page read again replaces every row and the selection; later pages follow it.
    list.selectForJoining(0, QString(), {});
    list.replaceWithFirstPage({{"page", 1}, {"club_list", QVariantList{circle("4", "丁")}}});
    EXPECT_EQ(names(list), QStringList{"丁"});
    EXPECT_FALSE(list.reportJoinRequested());
    EXPECT_EQ(list.nextPageParameters("1024").value("page"), "2");
}

TEST(CircleRankingListTest, ReportsLandOnTheSelectedRowOnly)
{
    CircleRankingList list(QStringLiteral("week"));
    list.appendPage({{"page", 1},
                     {"club_list", QVariantList{circleWith(1, 2, 5, 1).toDic(), circleWith(4, 1, 8, 1).toDic()}}});

    // No selection yet: a report changes nothing.
    EXPECT_FALSE(list.reportJoinRequested());
    EXPECT_FALSE(list.reportExit());

    list.selectForJoining(0, QStringLiteral("须知"), {{"my_info", "1"}});
    EXPECT_EQ(list.rows().at(0).premiseContent(), "须知");
    EXPECT_TRUE(list.reportJoinRequested());
    EXPECT_EQ(list.rows().at(0).circleStatus(), 2);
    EXPECT_EQ(list.rows().at(0).memberCount(), 5);

    // A details page's quit puts the details circle, one member fewer, into the row.
    Circle details = circleWith(4, 1, 30, 1);
    details.setClubName(QStringLiteral("详情里的名字"));
    list.selectForDetails(1, details);
    EXPECT_TRUE(list.reportExit());
    EXPECT_EQ(list.rows().at(1).clubName(), "详情里的名字");
    EXPECT_EQ(list.rows().at(1).memberCount(), 29);
    EXPECT_EQ(list.rows().at(1).circleStatus(), 1);

    // The add-circle page hid this tab: the row -1 it sets names no row.
    list.clearSelection();
    const Circle before = list.rows().at(1);
    EXPECT_FALSE(list.reportExit());
    EXPECT_EQ(list.rows().at(1).memberCount(), before.memberCount());

    // A selection beyond the rows changes nothing either.
    list.selectForDetails(5, details);
    EXPECT_FALSE(list.reportJoinRequested());
}

TEST(ReleaseButtonPlacementTest, FollowsTheFeedBetweenItsTwoPlaces)
{
    ReleaseButtonPlacement placement;
    const struct {
        double offset;
        double y;
    } road[] = {
        {10, 130}, {50, 90},  {100, 40},  {130, 10}, {131, 10}, {200, 10}, {250, 10},  // up and held
        {200, 10}, {140, 10}, {130, 10},  {120, 20}, {60, 80},  {0, 140},               // back down
    };
    for (const auto& step : road) {
        placement.scrolled(step.offset);
        EXPECT_EQ(placement.y(), step.y) << "offset " << step.offset;
    }
    // Pulled past the top, the button stays home.
    placement.scrolled(-40);
    EXPECT_EQ(placement.y(), 140);
}

TEST(ReleaseButtonPlacementTest, KeyboardRaisesAndRestingAtTheTopBringsItHome)
{
    ReleaseButtonPlacement placement;
    placement.keyboardChanged(0);
    EXPECT_EQ(placement.y(), 140);
    placement.keyboardChanged(216);
    EXPECT_EQ(placement.y(), 10);
    EXPECT_FALSE(placement.cameToRest(35));
    EXPECT_EQ(placement.y(), 10);
    EXPECT_TRUE(placement.cameToRest(0));
    EXPECT_EQ(placement.y(), 140);
    EXPECT_FALSE(placement.cameToRest(0));
}
