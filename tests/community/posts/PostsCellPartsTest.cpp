#include "community/PostsImageListView.h"
#include "community/posts/PostsLikeCell.h"
#include "community/posts/PostsTableViewCell.h"
#include "community/posts/ReviewCell.h"
#include "community/rules/PostLinkAddress.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"

#include "PostsTestText.h"
#include "support/Finger.h"
#include "support/Ui.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

QVariantList pictures(int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << QVariantMap{{"thumb", QStringLiteral("http://127.0.0.1:1/t%1").arg(i)},
                            {"enlarge", QStringLiteral("http://127.0.0.1:1/e%1").arg(i)}};
    return list;
}

TEST(PostLinkAddressTest, OnlyWebAddressesOpenAndABareOneIsHttp)
{
    struct Case {
        QString text;
        QString opened;  // empty: nothing opens
    };
    const QList<Case> cases{
        {"www.quenvar.test/a", "http://www.quenvar.test/a"},
        {"quenvar.test:8080/x", "http://quenvar.test:8080/x"},
        {"http://quenvar.test", "http://quenvar.test"},
        {"HTTPS://quenvar.test/b", "https://quenvar.test/b"},
        {"https://quenvar.test/b", "https://quenvar.test/b"},
        {"ftp://quenvar.test/f", ""},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> url = PostLinkAddress::openableUrl(c.text);
        EXPECT_EQ(url ? url->toString() : QString(), c.opened) << c.text.toStdString();
    }
}

TEST(PostsCellPartsTest, GridRefilledWithFewerPicturesHidesTheRest)
{
    PostsImageListView grid;
    grid.setImageList(pictures(9));
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(grid.thumbnail(i)->isVisibleTo(&grid)) << i;
    grid.setImageList(pictures(2));
    EXPECT_EQ(grid.thumbnail(1)->geometry(), QRect(80, 0, 75, 75));
    for (int i = 2; i < 9; ++i)
        EXPECT_FALSE(grid.thumbnail(i)->isVisibleTo(&grid)) << i;
    grid.setImageList(pictures(1));
    EXPECT_EQ(grid.thumbnail(0)->contentMode(), ImageView::ContentMode::AspectFit);
    grid.setImageList({});
    EXPECT_FALSE(grid.thumbnail(0)->isVisibleTo(&grid));
}

TEST(PostsCellPartsTest, LikersLineNamesByRemarkThenTheCount)
{
    PostsTestTextScope scope;
    scope.text->remarks.insert("41", "表姐");
    EXPECT_EQ(PostsLikeCell::likersText({QVariantMap{{"user_id", 41}, {"account_name", "小红"}}}, 1), "表姐等1人觉得很赞");
    EXPECT_EQ(PostsLikeCell::likersText({QVariantMap{{"user_id", 41}, {"account_name", "小红"}},
                                         QVariantMap{{"user_id", 42}, {"account_name", "阿强"}}},
                                        12),
              "表姐，阿强等12人觉得很赞");
    PostsLikeCell line;
    line.setLikeCount(3);
    line.setLikeList({});
    EXPECT_FALSE(line.likeLabel()->isVisibleTo(&line));
}

TEST(PostsCellPartsTest, ReusedRowPutsALoneHotSignFirst)
{
    PostsTableViewCell cell(QStringLiteral("PostsTableViewCell"));
    auto both = std::make_shared<PostsCellFrame>(std::make_shared<Posts>(QVariantMap{{"content", "a"}, {"essence", 1}, {"hot", 1}}));
    cell.setPostsCellFrame(both);
    EXPECT_EQ(cell.hotSign()->geometry(), both->hotSignFrame().toRect());
    auto hotOnly = std::make_shared<PostsCellFrame>(std::make_shared<Posts>(QVariantMap{{"content", "b"}, {"hot", 1}}));
    cell.setPostsCellFrame(hotOnly);
    EXPECT_FALSE(cell.essenceSign()->isVisibleTo(&cell));
    EXPECT_EQ(cell.hotSign()->geometry(), hotOnly->essenceSignFrame().toRect());
    // An empty circle name shows none.
    auto noCircle = std::make_shared<PostsCellFrame>(std::make_shared<Posts>(QVariantMap{{"content", "c"}, {"club_name", ""}}));
    cell.setPostsCellFrame(noCircle);
    EXPECT_FALSE(TestUi::findWidget(&cell, "clubName")->isVisibleTo(&cell));
}

TEST(PostsCellPartsTest, ReviewNamesAreLinkedEvenWhenBothAreTheSame)
{
    ReviewCell cell;
    ReviewCell* line = &cell;
    const QVariantMap reply{{"user_id", 7}, {"account_name", "阿强"}, {"role_type", 1}, {"content", "对"},
                            {"topic_to", 8}, {"topic_to_name", "阿强"}, {"topic_to_role_type", 2}};
    line->setReviewCellFrame(ReviewCellFrame(reply));
    const QList<TextLink> links = line->contentLabel()->links();
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links.at(0).location, 0);
    EXPECT_EQ(links.at(1).location, 4);  // "阿强回复" then the second "阿强"
    EXPECT_FALSE(line->reviewSign()->isVisibleTo(line));
}

} // namespace
