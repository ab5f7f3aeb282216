#include "ExpertFixture.h"

#include "community/experts/AddHealthExpertsViewCell.h"
#include "community/experts/CircleTheMainHealthExpertsViewController.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/TableView.h"
#include "ui/ImageLibrary.h"

#include <QLabel>

using CircleHealthExpertsTest = ExpertFixture;

TEST_F(CircleHealthExpertsTest, ListsTheCirclesExpertsWithoutButtons)
{
    answer("GET", kClubExpertsPath,
           QVariantMap{{"expert_list", QVariantList{QVariantMap{{"account_name", "王营养师"}, {"category_img", "http://127.0.0.1:1/c.png"}},
                                                    QVariantMap{{"account_name", "李教练"}, {"avatar", ""}}}}});
    auto* page = new CircleTheMainHealthExpertsViewController(QStringLiteral("9002"));
    pushOnOpener(page);
    EXPECT_TRUE(waitUntil([page] { return page->experts().size() == 2; }));
    ASSERT_EQ(requestsTo(kClubExpertsPath).size(), 1);
    EXPECT_EQ(requestsTo(kClubExpertsPath).first().field("club_id"), "9002") << "the page's own circle";
    EXPECT_EQ(page->title(), "健康专家");
    auto* first = TestUi::find<AddHealthExpertsViewCell>(page, "circleExpertRow_0");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->height(), 70);
    EXPECT_EQ(TestUi::text(first->circleNameLabel()), "王营养师");
    EXPECT_EQ(first->headPortraitImageView()->image().cacheKey(),
              ImageLibrary::imageNamed(QStringLiteral("zazazozuv_circle_man")).cacheKey())
        << "no avatar: the defaults stay, whatever the badge address";
    EXPECT_FALSE(first->addButton()->isVisible());
    EXPECT_FALSE(first->detailsButton()->isVisible());
    EXPECT_EQ(TestUi::text(first->popularNumLabel()), "");
    saveShot(QStringLiteral("circle_health_experts"));
}

TEST_F(CircleHealthExpertsTest, NothingIsAskedWithoutACircleAndAnEmptyReplyShowsNoRows)
{
    auto* none = new CircleTheMainHealthExpertsViewController;
    pushOnOpener(none);
    TestUi::settle();
    EXPECT_TRUE(requestsTo(kClubExpertsPath).isEmpty());

    answer("GET", kClubExpertsPath, QVariantMap{{"other", 1}});
    auto* page = new CircleTheMainHealthExpertsViewController(QStringLiteral("9001"));
    pushOnOpener(page);
    EXPECT_TRUE(waitUntil([this] { return requestsTo(kClubExpertsPath).size() == 1; }));
    TestUi::settle();
    EXPECT_EQ(page->tableView()->numberOfRows(0), 0);
}

TEST_F(CircleHealthExpertsTest, TheCirclesExpertsOnTheSmallScreen)
{
    answer("GET", kClubExpertsPath,
           QVariantMap{{"expert_list", QVariantList{QVariantMap{{"account_name", "王营养师"}}, QVariantMap{{"account_name", "李教练"}}}}});
    auto* page = new CircleTheMainHealthExpertsViewController(QStringLiteral("9002"));
    pushOnOpener(page, 480);
    EXPECT_TRUE(waitUntil([page] { return page->experts().size() == 2; }));
    EXPECT_NE(TestUi::find<AddHealthExpertsViewCell>(page, "circleExpertRow_1"), nullptr);
    saveShot(QStringLiteral("circle_health_experts_480"));
}
