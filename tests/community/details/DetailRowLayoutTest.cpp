#include "community/details/PostsDetailsCellFrame.h"
#include "community/details/ReviewRowFrame.h"
#include "community/details/RowTextMeasure.h"
#include "ui/AppFont.h"
#include "ui/ZazAzozuvTool.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<Posts> post(int hot, int essence, int pictures = 0)
{
    QVariantList images;
    for (int i = 0; i < pictures; ++i)
        images.append(QVariantMap{{"thumb", "t"}, {"enlarge", "e"}});
    QVariantMap dic{{"topic_id", 1}, {"content", "一段话"}, {"hot", hot}, {"essence", essence}, {"review_count", 0},
                    {"like_count", 0}, {"collect_count", 0}};
    if (pictures > 0)
        dic.insert("img_list", images);
    return std::make_shared<Posts>(dic);
}

} // namespace

TEST(DetailRowLayoutTest, PostRowSignsSpacesAndHeight)
{
    const struct {
        int hot, essence;
        const char* prefix;
        QPointF essenceSign, hotSign;
    } cases[] = {
        {0, 0, "", {20, 79}, {38, 79}},
        {1, 0, "   ", {20, 79}, {38, 79}},  // the hot sign takes the first slot when alone
        {1, 1, "      ", {20, 79}, {38, 79}},
    };
    for (const auto& c : cases) {
        PostsDetailsCellFrame frame;
        frame.setPosts(post(c.hot, c.essence));
        EXPECT_EQ(PostsDetailsCellFrame::contentText(*frame.posts()), QString(c.prefix) + "一段话");
        EXPECT_EQ(frame.essenceSignFrame().topLeft(), c.essenceSign);
        EXPECT_EQ(frame.hotSignFrame().topLeft(), c.hotSign);
        EXPECT_EQ(frame.timeFrame().y(), frame.contentFrame().bottom() + 15);
        EXPECT_EQ(frame.cellHeight(), frame.timeFrame().y() + 30);
        // All counts 0: the comment button ends 10 points from the edge.
        EXPECT_EQ(frame.reviewFrame().right(), 310);
        EXPECT_EQ(frame.collectFrame().right(), frame.reviewFrame().left());
        EXPECT_EQ(frame.likeFrame().right(), frame.collectFrame().left());
    }
    PostsDetailsCellFrame withPictures;
    withPictures.setPosts(post(0, 0, 4));
    EXPECT_EQ(withPictures.imageViewFrame(), QRectF(20, withPictures.contentFrame().bottom() + 10, 225, 225));
    EXPECT_EQ(withPictures.timeFrame().y(), withPictures.imageViewFrame().bottom() + 15);
}

TEST(DetailRowLayoutTest, ReviewRowsAreAsTallAsTheTextTheyShow)
{
    const QString longText = QString::fromUtf8("很长的一段评论，").repeated(12);
    const QVariantMap comment{{"id", 1}, {"user_id", 5}, {"account_name", "甲"}, {"content", longText}};
    const ReviewRowFrame commentRow(comment);
    ASSERT_EQ(commentRow.kind(), ReviewRowFrame::Kind::Comment);
    const QRectF measured =
        RowTextMeasure::fittedFrame(longText, AppFont::font(12), ReviewRowFrame::commentLineSpacing, {20, 30}, 290);
    EXPECT_EQ(commentRow.contentFrame(), measured);
    EXPECT_GT(measured.height(), 40);  // several lines
    EXPECT_EQ(commentRow.cellHeight(), measured.bottom() + 7);

    QVariantMap withPicture = comment;
    withPicture.insert("img_list", QVariantList{QVariantMap{{"thumb", "a"}}, QVariantMap{{"thumb", "b"}}});
    const ReviewRowFrame pictured(withPicture);
    EXPECT_EQ(pictured.imageViewFrame(), QRectF(20, measured.bottom(), 80, 80));
    EXPECT_EQ(pictured.cellHeight(), measured.bottom() + 85);

    ZazAzozuvTool::updateRemarkWithUserId(6, "老乙");
    const QVariantMap reply{{"id", 2}, {"re_id", 1}, {"user_id", 6}, {"account_name", "乙"}, {"topic_to", 5},
                            {"topic_to_name", "甲:丙"}, {"content", "见 www.example.com"}};
    const ReviewRowFrame replyRow(reply);
    ASSERT_EQ(replyRow.kind(), ReviewRowFrame::Kind::Reply);
    EXPECT_EQ(replyRow.rowText(), QString::fromUtf8("老乙回复甲:丙:见 www.example.com"));
    EXPECT_EQ(replyRow.pasteContent(), QString::fromUtf8("见 www.example.com"));  // never part of a name
    EXPECT_EQ(replyRow.cellHeight(), replyRow.contentFrame().bottom());

    const ReviewRowFrame more(QVariantMap{{"index", "0"}, {"expand_flag", "1"}});
    EXPECT_EQ(more.kind(), ReviewRowFrame::Kind::MoreReplies);
    EXPECT_EQ(more.cellHeight(), 19);
}
