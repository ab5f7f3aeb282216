#include "community/BelongCircleButton.h"
#include "community/CollectButton.h"
#include "community/HealthExpertHeadPortraitButton.h"
#include "community/LikeButton.h"
#include "community/PostsTitleView.h"
#include "community/PostsTitleViewDelegate.h"
#include "community/ReviewButton.h"
#include "platform/kit/ImageView.h"
#include "ui/ImageLibrary.h"

#include "support/Finger.h"
#include "support/Ui.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

class RecordingRowDelegate : public PostsTitleViewDelegate
{
public:
    void tapOnePosts(const Posts& posts) override { tapped << posts.topicId(); }
    QStringList tapped;
};

Posts post(const QVariantMap& more)
{
    QVariantMap dic{{"topic_id", "31"}, {"content", "今天称重少了一斤"}, {"club_name", "减脂营"},
                    {"user_info", QVariantMap{{"user_id", "8"}, {"gender", 0}, {"avatar", ""}}}};
    for (auto it = more.begin(); it != more.end(); ++it)
        dic.insert(it.key(), it.value());
    return Posts(dic);
}

} // namespace

TEST(ExpertAvatarButtonTest, PartsAtSixtyByEightyAndTheStarFill)
{
    HealthExpertHeadPortraitButton button(QRectF(0, 0, 60, 80));
    const QRect head = button.headPortraitView()->geometry();
    EXPECT_NEAR(head.x(), 13.5, 0.5);
    EXPECT_EQ(head.size(), QSize(33, 44));
    EXPECT_EQ(button.headPortratiSign()->geometry(), QRect(34, 34, 12, 12));
    EXPECT_EQ(button.titleRectForContentRect(QRectF(0, 0, 60, 80)), QRectF(0, 44, 60, 28));

    const struct {
        const char* rating;
        qreal fill;
    } cases[] = {{"10", 43}, {"5", 21.5}, {"0", 0}, {"", 0}};
    for (const auto& c : cases) {
        button.setHealthExpert(HealthExpert(QVariantMap{{"star_rating", c.rating}, {"account_name", "王医生"}}));
        EXPECT_DOUBLE_EQ(button.expertScoreImageView()->property("fillWidth").toDouble(), c.fill) << c.rating;
        EXPECT_NEAR(button.expertScoreImageView()->width(), c.fill, 0.5) << c.rating;
    }
    EXPECT_EQ(button.title(), "王医生");
    EXPECT_EQ(button.headPortraitView()->image(),
              ImageLibrary::imageNamed("zazAzozuv_common_headPortrait_default_40.png"))
        << "no avatar: the placeholder";
    button.setHighlighted(true);
    EXPECT_FALSE(button.isHighlighted());
}

TEST(PostButtonsTest, IconAndTitleRectangles)
{
    LikeButton like;
    CollectButton collect;
    ReviewButton review;
    BelongCircleButton circle;
    const QRectF box(0, 0, 45, 12);
    EXPECT_EQ(like.imageRectForContentRect(box), QRectF(0, -0.5, 13, 11.5));
    EXPECT_EQ(like.titleRectForContentRect(box), QRectF(16, 0, 29, 12));
    EXPECT_EQ(collect.imageRectForContentRect(box), QRectF(0, 0, 15, 12));
    EXPECT_EQ(collect.titleRectForContentRect(box), QRectF(18, 0, 27, 12));
    EXPECT_EQ(review.titleRectForContentRect(box), QRectF(18, 0, 27, 12));
    EXPECT_EQ(like.titleRectForContentRect(QRectF(0, 0, 0, 12)), QRectF(3, 0, -3, 12)) << "no icon in an empty button";

    EXPECT_EQ(circle.imageRectForContentRect(QRectF(0, 0, 100, 12)), QRectF(0, 0, 20, 12));
    EXPECT_EQ(circle.titleRectForContentRect(QRectF(0, 0, 100, 12)), QRectF(20, 0, 80, 12));
    EXPECT_EQ(circle.titleRectForContentRect(QRectF(7, 9, 100, 12)), QRectF(20, 0, 80, 12)) << "the origin is not added";
    EXPECT_EQ(circle.imageRectForContentRect(QRectF(0, 0, 0, 12)).width(), 0);

    for (Button* button : std::initializer_list<Button*>{&like, &collect, &review, &circle}) {
        button->setHighlighted(true);
        EXPECT_FALSE(button->isHighlighted());
        EXPECT_FALSE(button->adjustsImageWhenHighlighted());
    }
    like.setSelectedState(true);
    EXPECT_EQ(like.currentImage(), ImageLibrary::imageNamed("zazAzozuv_common_likeSign_selected.png"));
    review.setSelectedState(true);
    EXPECT_EQ(review.currentImage(), ImageLibrary::imageNamed("zazAzozuv_common_reviewSign.png"));
}

TEST(CompactTopicRowTest, PartsOfARowAt284By50)
{
    PostsTitleView row(QRectF(0, 0, 284, 50));
    EXPECT_EQ(row.headPortraitImageView()->geometry(), QRect(5, 2, 46, 46));
    EXPECT_EQ(row.headPortratiSign()->geometry(), QRect(37, 37, 12, 12));
    EXPECT_EQ(row.postsTitleLabel()->geometry(), QRect(56, 5, 228, 20));
    for (QWidget* count : std::initializer_list<QWidget*>{row.belongCircleButton(), row.likeCount(),
                                                          row.collectCount(), row.reviewCount()})
        EXPECT_NEAR(count->y(), 32.5, 0.5);
    EXPECT_EQ(row.likeCount()->x(), 145);
    EXPECT_EQ(row.collectCount()->x(), 193);
    EXPECT_EQ(row.reviewCount()->x(), 241);
}

TEST(CompactTopicRowTest, FillingShowsTheDefaultHeadsAndShortCounts)
{
    PostsTitleView row(QRectF(0, 0, 284, 50));
    row.setPosts(post({{"like_count", 12345}, {"like_flag", 1}, {"collect_count", 0}, {"review_count", 7}}));
    EXPECT_EQ(row.headPortraitImageView()->image(), ImageLibrary::imageNamed("common_headPortrait_female"));
    EXPECT_EQ(row.postsTitleLabel()->text(), "今天称重少了一斤");
    EXPECT_EQ(row.belongCircleButton()->title(), "减脂营");
    EXPECT_EQ(row.likeCount()->title(), "1.2万");
    EXPECT_TRUE(row.likeCount()->isSelectedState());
    EXPECT_EQ(row.collectCount()->title(), "0");
    EXPECT_FALSE(row.collectCount()->isSelectedState());
    EXPECT_EQ(row.reviewCount()->title(), "7");

    PostsTitleView male(QRectF(0, 0, 284, 50));
    male.setPosts(post({{"user_info", QVariantMap{{"gender", 1}}}}));
    EXPECT_EQ(male.headPortraitImageView()->image(), ImageLibrary::imageNamed("common_headPortrait_male"));
}

TEST(CompactTopicRowTest, AnyTapOnTheRowReportsItsPostOnce)
{
    QWidget host;
    host.resize(320, 100);
    auto* row = new PostsTitleView(QRectF(18, 5, 284, 50), &host);
    row->setPosts(post({}));
    host.show();
    Finger::tapAt(row, QPoint(100, 40));
    TestUi::settle();  // no delegate: nothing happens
    RecordingRowDelegate delegate;
    row->setPostsTitleViewDelegate(&delegate);
    for (const QPoint at : {QPoint(20, 20), QPoint(100, 10), QPoint(270, 45)}) {
        Finger::tapAt(row, at);
        TestUi::settle();
    }
    EXPECT_EQ(delegate.tapped, (QStringList{"31", "31", "31"}));
}
