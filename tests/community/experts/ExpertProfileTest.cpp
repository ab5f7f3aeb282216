#include "ExpertFixture.h"

#include "community/experts/HealthExpertsDetailsViewController.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScoreBarView.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TableView.h"

#include <QLabel>
#include <QPointer>

namespace {

class ExpertProfileTest : public ExpertFixture
{
protected:
    static QVariantMap profileData(int pictures = 6, int reviews = 2)
    {
        QVariantList images;
        for (int i = 0; i < pictures; ++i)
            images << QVariantMap{{"thumb", QStringLiteral("http://127.0.0.1:1/p%1.png").arg(i)}};
        QVariantList reviewList;
        for (int i = 0; i < reviews; ++i)
            reviewList << QVariantMap{{"account_name", QStringLiteral("用户%1").arg(i)}, {"star_ratings", 8},
                                      {"content", "回复及时，食谱实用"}};
        return {{"avatar", ""},          {"star_rating", 7},        {"club_name", "健康管理中心"},
                {"account_name", "王营养师"}, {"topic_count", 12},       {"fans_count", 345},
                {"certificate", "高级公共营养师"}, {"experience", "十年体重管理经验"}, {"img_list", images},
                {"review_list", reviewList}, {"recommend_count", 9},   {"attitude_count", 8},
                {"professional_count", 10}};
    }

    HealthExpertsDetailsViewController* openProfile(const QVariantMap& data, int height = 568)
    {
        answer("GET", kDetailPath, data);
        auto* page = new HealthExpertsDetailsViewController(QStringLiteral("9501"));
        pushOnOpener(page, height);
        // A page given an empty record closes itself, and may be gone before the wait looks.
        const QPointer<HealthExpertsDetailsViewController> shown(page);
        EXPECT_TRUE(waitUntil([shown] { return !shown || !shown->isBusy(); }));
        return shown.data();
    }
};

} // namespace

TEST_F(ExpertProfileTest, ShowsTheExpertFromOneRequest)
{
    for (int height : {568, 480}) {
        HealthExpertsDetailsViewController* page = openProfile(profileData(), height);
        ASSERT_EQ(requestsTo(kDetailPath).size(), height == 568 ? 1 : 2);
        EXPECT_EQ(requestsTo(kDetailPath).last().field("expert_id"), "9501");
        EXPECT_EQ(requestsTo(kDetailPath).last().field("user_id"), kOwnerServerId);
        EXPECT_EQ(TestUi::text(TestUi::findWidget(page, "nameLabel")), "王营养师");
        EXPECT_EQ(TestUi::text(TestUi::findWidget(page, "fromLabel")), "——来自健康管理中心机构");
        EXPECT_EQ(TestUi::text(TestUi::findWidget(page, "topicLabel")), "话题: 12");
        EXPECT_EQ(TestUi::text(TestUi::findWidget(page, "fansLabel")), "粉丝: 345");
        EXPECT_EQ(TestUi::text(TestUi::findWidget(page, "detailsLabel")), "高级公共营养师  十年体重管理经验");
        EXPECT_NEAR(page->starBar()->score(), 0.7, 1e-9) << "star 7 fills 70 % of the bar";
        EXPECT_TRUE(waitUntil([page] { return qAbs(page->starBar()->filledWidth() - 0.7 * 63) < 0.01; }));
        ASSERT_EQ(page->pictures().size(), 4) << "six pictures show four";
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(page->pictures().at(i)->geometry(), QRect(20 + 70 * i, 180, 70, 46));
        EXPECT_NEAR(page->indexBars().at(2)->score(), 1.0, 1e-9);
        EXPECT_EQ(TestUi::text(page->indexLabels().at(0)), "9");
        EXPECT_EQ(page->reviewTable()->numberOfRows(0), 2);
        EXPECT_EQ(page->scrollView()->contentSize().height(), 630);
        EXPECT_EQ(TestUi::text(page->joinButton()), "关注");
        saveShot(height == 568 ? QStringLiteral("expert_profile") : QStringLiteral("expert_profile_480"));
        navigation->popViewController(false);
        TestUi::settle();
    }
}

TEST_F(ExpertProfileTest, RatingsAreClampedToTheBar)
{
    const struct {
        QVariant rating;
        double share;
    } cases[] = {{10, 1.0}, {12.5, 1.0}, {0, 0.0}, {-3, 0.0}, {QString("4.5"), 0.45}, {QString("x"), 0.0}};
    for (const auto& c : cases) {
        QVariantMap data = profileData(1, 0);
        data.insert("star_rating", c.rating);
        HealthExpertsDetailsViewController* page = openProfile(data);
        EXPECT_NEAR(page->starBar()->score(), c.share, 1e-9) << c.rating.toString().toStdString();
        navigation->popViewController(false);
        TestUi::settle();
    }
}

TEST_F(ExpertProfileTest, WithoutReviewsThePageNoLongerScrolls)
{
    HealthExpertsDetailsViewController* page = openProfile(profileData(1, 0));
    EXPECT_EQ(page->reviewTable()->numberOfRows(0), 0);
    EXPECT_EQ(page->scrollView()->contentSize().height(), page->scrollView()->height());
    EXPECT_TRUE(TestUi::findWidget(page, "reviewsCaption")->isVisible());
    ASSERT_EQ(page->pictures().size(), 1);
    EXPECT_EQ(page->pictures().first()->x(), 20);
}

TEST_F(ExpertProfileTest, AnEmptyRecordClosesThePage)
{
    openProfile(QVariantMap());
    EXPECT_TRUE(waitUntil([this] { return topScreen() && topScreen()->objectName() == "opener"; }));
    EXPECT_EQ(TestUi::alertMessage(), "请求数据失败");
}

TEST_F(ExpertProfileTest, TheFollowButtonChangesOnlyWhenTheServerConfirms)
{
    QVariantMap data = profileData(0, 0);
    data.remove("relation_status");
    HealthExpertsDetailsViewController* page = openProfile(data);
    ASSERT_EQ(TestUi::text(page->joinButton()), "关注") << "a missing relation shows 关注";

    // Offline: nothing is sent and nothing flips.
    setReachable(false);
    ASSERT_TRUE(TestUi::tap(page->joinButton()));
    EXPECT_EQ(TestUi::alertMessage(), "请保持网络畅通！");
    EXPECT_EQ(TestUi::text(page->joinButton()), "关注");
    EXPECT_TRUE(requestsTo(kFollowPath).isEmpty());
    TestUi::dismissAlerts();
    setReachable(true);

    // A second tap while the request is out is ignored; the button waits for the answer.
    answer("POST", kFollowPath, QVariantMap{{"relation_status", 1}}, 400);
    ASSERT_TRUE(TestUi::tap(page->joinButton()));
    EXPECT_EQ(TestUi::text(page->joinButton()), "关注");
    ASSERT_TRUE(TestUi::tap(page->joinButton()));
    EXPECT_TRUE(waitUntil([&] { return TestUi::alertMessage() == "您已添加关注！"; }));
    ASSERT_EQ(requestsTo(kFollowPath).size(), 1);
    const RecordedRequest sent = requestsTo(kFollowPath).first();
    EXPECT_EQ(sent.field("request_flag"), "1");
    EXPECT_EQ(sent.field("follow_user_id"), "9501");
    EXPECT_EQ(sent.field("user_id"), kOwnerServerId);
    EXPECT_EQ(sent.field("role_type"), "0");
    EXPECT_EQ(TestUi::text(page->joinButton()), "取消关注");
    TestUi::dismissAlerts();

    // A refused request keeps the confirmed state, and the next tap asks the same again.
    refuse("POST", kFollowPath, QStringLiteral("操作失败"));
    ASSERT_TRUE(TestUi::tap(page->joinButton()));
    EXPECT_TRUE(waitUntil([&] { return TestUi::alertMessage() == "操作失败"; }));
    EXPECT_EQ(TestUi::text(page->joinButton()), "取消关注");
    EXPECT_TRUE(page->isFollowing());
    TestUi::dismissAlerts();
    answer("POST", kFollowPath, QVariantMap{{"relation_status", 0}});
    ASSERT_TRUE(TestUi::tap(page->joinButton()));
    EXPECT_TRUE(waitUntil([&] { return TestUi::alertMessage() == "您已取消关注！"; }));
    EXPECT_EQ(requestsTo(kFollowPath).last().field("request_flag"), "0");
    EXPECT_EQ(TestUi::text(page->joinButton()), "关注");
}

TEST_F(ExpertProfileTest, TheFansFollowTheServersCountAfterAFollow)
{
    HealthExpertsDetailsViewController* page = openProfile(profileData(0, 0));
    ASSERT_EQ(TestUi::text(TestUi::findWidget(page, "fansLabel")), "粉丝: 345");
    struct Step { QVariantMap reply; const char* shown; };
    const Step steps[] = {
        {{{"relation_status", 1}, {"fans_count", 346}}, "粉丝: 346"},
        {{{"relation_status", 0}, {"fans_count", 345}}, "粉丝: 345"},
        // A reply without the count leaves the figure as it was.
        {{{"relation_status", 1}}, "粉丝: 345"},
    };
    for (const Step& step : steps) {
        answer("POST", kFollowPath, step.reply);
        ASSERT_TRUE(TestUi::tap(page->joinButton()));
        ASSERT_TRUE(waitUntil([] { return !TestUi::alertMessage().isEmpty(); }));
        EXPECT_EQ(TestUi::text(TestUi::findWidget(page, "fansLabel")), QString::fromUtf8(step.shown));
        TestUi::dismissAlerts();
    }
}
