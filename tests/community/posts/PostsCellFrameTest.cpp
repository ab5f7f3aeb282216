#include "community/rules/PostsCellFrame.h"
#include "community/rules/PostsImageGrid.h"

#include "PostsTestText.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QVariantMap review(const QString& userId, const QString& name, const QString& content, const QString& topicTo = "0",
                   const QString& toName = QString())
{
    QVariantMap dic{{"user_id", userId}, {"account_name", name}, {"content", content}, {"topic_to", topicTo},
                    {"img_list", QVariantList()}};
    if (!toName.isNull())
        dic.insert("topic_to_name", toName);
    return dic;
}

QVariantList threadOf(int reviews)
{
    QVariantList thread;
    for (int i = 0; i < reviews; ++i)
        thread << review(QString::number(10 + i), QStringLiteral("u%1").arg(i), "ok", i == 0 ? "0" : "10", "u0");
    return thread;
}

std::shared_ptr<Posts> post(QVariantMap dic = {})
{
    QVariantMap base{{"topic_id", "7"}, {"content", "abc"}, {"updated_at", "2026-12-14 10:00:00"},
                     {"user_info", QVariantMap{{"user_id", "42"}, {"account_name", "owner_li"}}}};
    for (auto it = dic.cbegin(); it != dic.cend(); ++it)
        base.insert(it.key(), it.value());
    return std::make_shared<Posts>(base);
}

class PostsCellFrameTest : public ::testing::Test
{
protected:
    PostsTestTextScope scope;
};

// The text sits at (64, 35), 246 wide; the test rule gives 20 characters a line, 14 points high.
TEST_F(PostsCellFrameTest, PlainPostHasOnlyItsTextAndActionRow)
{
    const PostsCellFrame frame(post());
    EXPECT_EQ(frame.headPortraitFrame(), QRectF(10, 10, 49, 49));
    EXPECT_EQ(frame.accountNameFrame(), QRectF(64, 10, 8 * 12, 20));
    EXPECT_EQ(frame.contentFrame(), QRectF(64, 35, 246, 14));
    EXPECT_EQ(frame.timeFrame(), QRectF(10, 64, 60, 15));
    EXPECT_TRUE(frame.imageViewFrame().isNull());
    EXPECT_TRUE(frame.measurementFrame().isNull());
    EXPECT_FALSE(frame.reviewListFramesArray().has_value());
    EXPECT_EQ(frame.reviewTableViewFrame(), QRectF(10, 89, 300, 0));
    EXPECT_EQ(frame.cellHeight(), frame.contentFrame().bottom() + 40);
}

TEST_F(PostsCellFrameTest, LongNamesAndTextsAreCut)
{
    const PostsCellFrame frame(post({{"content", QString(100, QChar('x'))},
                                     {"user_info", QVariantMap{{"user_id", "42"}, {"account_name", QString(30, 'n')}}}}));
    EXPECT_EQ(frame.accountNameFrame().width(), 123);  // half the room right of the head
    EXPECT_EQ(frame.contentFrame().height(), 3 * 14 + 2 * 5);
}

TEST_F(PostsCellFrameTest, SignsMakeRoomAtTheTextsStart)
{
    struct Case {
        int essence, hot;
        QString start;
    };
    const QString room(3, QChar(0x2002));
    for (const Case& c : {Case{1, 1, room + room + "abc"}, Case{0, 1, room + "abc"}, Case{1, 0, room + "abc"},
                          Case{0, 0, "abc"}}) {
        const PostsCellFrame frame(post({{"essence", c.essence}, {"hot", c.hot}}));
        EXPECT_EQ(frame.contentText(), c.start) << c.essence << c.hot;
        EXPECT_EQ(frame.essenceSignFrame(), QRectF(64, 35, 15, 15));
        EXPECT_EQ(frame.hotSignFrame(), QRectF(82, 35, 15, 15));
    }
}

TEST_F(PostsCellFrameTest, MeasurementLinkThenPicturesThenActionRow)
{
    const QVariantList pictures{QVariantMap{{"thumb", "a"}, {"enlarge", "A"}}, QVariantMap{{"thumb", "b"}, {"enlarge", "B"}}};
    const PostsCellFrame both(post({{"topic_type", 1}, {"img_list", pictures}}));
    EXPECT_EQ(both.measurementFrame(), QRectF(64, 59, 123, 20));
    EXPECT_EQ(both.imageViewFrame(), QRectF(64, 89, 155, 75));
    EXPECT_EQ(both.timeFrame().top(), 179);

    const PostsCellFrame linkOnly(post({{"topic_type", 1}}));
    EXPECT_EQ(linkOnly.timeFrame().top(), 94);
    const PostsCellFrame picturesOnly(post({{"img_list", pictures}}));
    EXPECT_EQ(picturesOnly.imageViewFrame().top(), 59);
}

TEST_F(PostsCellFrameTest, CircleNameMovesLeftOfTheDeleteButton)
{
    auto own = post();
    own->setDelFlag(1);
    EXPECT_EQ(PostsCellFrame(post()).clubNameFrame(), QRectF(187, 10, 123, 20));
    EXPECT_EQ(PostsCellFrame(own).clubNameFrame(), QRectF(152, 10, 123, 20));
    EXPECT_EQ(PostsCellFrame(own).delbtnFrame(), QRectF(275, 10, 45, 50));
}

TEST_F(PostsCellFrameTest, ButtonsAreBuiltFromTheRightByTheirCountTexts)
{
    const PostsCellFrame frame(post({{"review_count", 0}, {"collect_count", 12345}, {"like_count", 5}}));
    EXPECT_EQ(frame.reviewFrame(), QRectF(270, 64, 40, 15));   // "0"
    EXPECT_EQ(frame.collectFrame(), QRectF(200, 64, 70, 15));  // "1.2万"
    EXPECT_EQ(frame.likeFrame(), QRectF(162, 64, 38, 15));     // "5", a narrower icon
}

// Review lines are 17 high here (3 + one 14-point line).
TEST_F(PostsCellFrameTest, InnerTableOfLikersAndReviewLines)
{
    const QVariantList likers{QVariantMap{{"user_id", "5"}, {"account_name", "a"}}};
    struct Case {
        const char* what;
        QVariantMap dic;
        QStringList lines;
        qreal innerHeight;
    };
    const QList<Case> cases{
        {"likes only", {{"like_list", likers}}, {}, 30},
        {"three counted, three shown",
         {{"review_count", 3}, {"review_list", QVariantList{QVariant(threadOf(1)), QVariant(threadOf(2))}}},
         {"u0:ok", "u0:ok", "u1回复u0:ok"}, 3 * 17},
         {"a thread of five, four counted",
         {{"review_count", 4}, {"review_list", QVariantList{QVariant(threadOf(5))}}},
         {"u0:ok", "u1回复u0:ok", "u2回复u0:ok", "..."}, 4 * 17},
        {"fewer delivered than counted",
         {{"review_count", 9}, {"like_list", likers}, {"review_list", QVariantList{QVariant(threadOf(1))}}},
         {"u0:ok", "..."}, 30 + 2 * 17},
    };
    for (const Case& c : cases) {
        const PostsCellFrame frame(post(c.dic));
        QStringList shown;
        for (const ReviewCellFrame& line : frame.reviewListFramesArray().value_or(QList<ReviewCellFrame>()))
            shown << line.text();
        EXPECT_EQ(shown, c.lines) << c.what;
        EXPECT_EQ(frame.reviewTableViewFrame(), QRectF(10, 89, 300, c.innerHeight)) << c.what;
        EXPECT_EQ(frame.cellHeight(), 89 + c.innerHeight + 10) << c.what;
    }
}

// Reviews counted but none delivered and nobody liked: the lone "..." line still gets its room.
TEST_F(PostsCellFrameTest, MoreLineAloneStillCountsInTheRowHeight)
{
    const PostsCellFrame frame(post({{"review_count", 5}}));
    ASSERT_TRUE(frame.reviewListFramesArray().has_value());
    EXPECT_EQ(frame.reviewListFramesArray()->size(), 1);
    EXPECT_EQ(frame.reviewTableViewFrame().height(), 17);
    EXPECT_GE(frame.cellHeight(), frame.reviewTableViewFrame().bottom() + 10);
}

// A list of hundreds of posts makes a frame for each, but measures a row's texts only when the
// row is first read, and of a folded thread only the lines it shows.
TEST_F(PostsCellFrameTest, TextsAreMeasuredWhenTheRowIsFirstReadAndOnlyTheLinesItShows)
{
    struct Case {
        const char* what;
        QVariantMap dic;
        int measured;  // the post's text and its review lines
    };
    const QList<Case> cases{
        {"no reviews", {}, 1},
        {"three of three", {{"review_count", 3}, {"review_list", QVariantList{QVariant(threadOf(3))}}}, 1 + 3},
        {"a thread of forty folded to three",
         {{"review_count", 40}, {"review_list", QVariantList{QVariant(threadOf(40))}}}, 1 + 3 + 1},
        {"forty in threads of one folded to three",
         {{"review_count", 40}, {"review_list", QVariantList(40, QVariant(threadOf(1)))}}, 1 + 3 + 1},
    };
    for (const Case& c : cases) {
        scope.text->measured = 0;
        PostsCellFrame frame(post(c.dic));
        const qreal estimate = frame.estimatedCellHeight();
        EXPECT_GT(estimate, 0) << c.what;
        EXPECT_EQ(scope.text->measured, 0) << c.what << ": nothing is measured before the row is read";
        EXPECT_FALSE(frame.isLaidOut()) << c.what;
        const qreal height = frame.cellHeight();
        EXPECT_EQ(scope.text->measured, c.measured) << c.what;
        EXPECT_EQ(frame.estimatedCellHeight(), height) << c.what << ": a row laid out gives its own height";
        frame.contentFrame();
        frame.reviewListFramesArray();
        EXPECT_EQ(scope.text->measured, c.measured) << c.what << ": read again, measured once";
    }

    // A post changed in place and set again is laid out anew at the next read.
    const auto changing = post();
    PostsCellFrame frame(changing);
    EXPECT_EQ(frame.contentText(), "abc");
    changing->setContent(QString(100, QChar('x')));
    frame.setPosts(changing);
    EXPECT_FALSE(frame.isLaidOut());
    EXPECT_EQ(frame.contentText(), QString(100, QChar('x')));
    EXPECT_EQ(frame.contentFrame().height(), 3 * 14 + 2 * 5);
}

TEST_F(PostsCellFrameTest, ReviewLineTexts)
{
    scope.text->remarks.insert("77", "老王");
    QVariantMap withPicture = review("1", "li", "look");
    withPicture.insert("img_list", QVariantList{QVariantMap{{"thumb", "t"}}});
    // Words that read like the fold line are a review's words all the same.
    QVariantMap dotsWithPicture = review("1", "li", "...");
    dotsWithPicture.insert("img_list", QVariantList{QVariantMap{{"thumb", "t"}}});
    struct Case {
        QVariantMap review;
        QString text;
        int contentStart;
        bool picture;
    };
    const QList<Case> cases{
        {review("1", "li", "hi"), "li:hi", 3, false},
        {review("1", "li", "yes", "77", "wang"), "li回复老王:yes", 7, false},
        {review("1", "a:b", "c:d"), "a:b:c:d", 4, false},
        {review("1", "li", "..."), "li:...", 3, false},
        {dotsWithPicture, "li:...", 3, true},
        {withPicture, "li:look", 3, true},
    };
    for (const Case& c : cases) {
        const ReviewCellFrame line(c.review);
        EXPECT_FALSE(line.isMoreLine()) << c.text.toStdString();
        EXPECT_EQ(line.text(), c.text);
        EXPECT_EQ(line.contentStart(), c.contentStart) << c.text.toStdString();
        EXPECT_EQ(line.hasPicture(), c.picture) << c.text.toStdString();
        EXPECT_EQ(line.contentFrame(), QRectF(35, 3, 265, 14)) << c.text.toStdString();
        EXPECT_EQ(line.cellHeight(), 17) << c.text.toStdString();
    }
    const ReviewCellFrame fold = ReviewCellFrame::moreLine();
    EXPECT_TRUE(fold.isMoreLine());
    EXPECT_EQ(fold.text(), "...");
    EXPECT_FALSE(fold.hasPicture());
    EXPECT_EQ(fold.cellHeight(), 17);
    // The picture mark takes room like a character: 264 characters' worth wraps one more line.
    QVariantMap full = withPicture;
    full.insert("content", QString(22 - 3, 'x'));
    EXPECT_EQ(ReviewCellFrame(full).cellHeight(), 3 + 14 * 2 + 3);
}

TEST(PostsImageGridTest, SizesAndFramesByCount)
{
    struct Case {
        int count;
        QSizeF size;
        QRectF last;
    };
    const QList<Case> cases{
        {1, {120, 120}, {0, 0, 120, 120}},   {2, {155, 75}, {80, 0, 75, 75}},     {3, {235, 75}, {160, 0, 75, 75}},
        {4, {225, 225}, {115, 115, 110, 110}}, {5, {235, 155}, {80, 80, 75, 75}}, {6, {235, 155}, {160, 80, 75, 75}},
        {7, {235, 235}, {0, 160, 75, 75}},   {9, {235, 235}, {160, 160, 75, 75}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PostsImageGrid::imageSizeWithCount(c.count), c.size) << c.count;
        EXPECT_EQ(PostsImageGrid::thumbnailFrame(c.count - 1, c.count), c.last) << c.count;
        // Every picture lies inside the grid.
        for (int i = 0; i < c.count; ++i)
            EXPECT_TRUE(QRectF(QPointF(), c.size).contains(PostsImageGrid::thumbnailFrame(i, c.count))) << c.count << i;
    }
}

} // namespace
