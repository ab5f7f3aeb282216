// A suite of its own, so its process has decoded no picture of these screens before it opens them.
#include "CircleScreenFixture.h"

#include "community/LikeButton.h"
#include "community/circles/CircleClubViewController.h"
#include "community/circles/CircleEssenceViewController.h"
#include "community/circles/ClubEssenceAndServeViewController.h"
#include "community/posts/PostsTableViewCell.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/SegmentedControl.h"
#include "store/PostsCache.h"
#include "support/Finger.h"
#include "ui/ImageLibrary.h"
#include "ui/PicturesLoaded.h"
#include "ui/RequestFailView.h"

#include <QSet>

namespace {

class CirclePicturesTest : public CircleScreenFixture
{
protected:
    // Names as the library was asked for them, without the ".png" some callers add.
    static QSet<QString> loadedNames()
    {
        QSet<QString> names;
        for (QString name : PicturesLoaded::names())
            names.insert(name.endsWith(QLatin1String(".png")) ? name.chopped(4) : name);
        return names;
    }

    // Other people's posts, some liked and commented on, none by the reader.
    static QVariantMap feedPage(int topics)
    {
        QVariantMap page = circleDic(5, 1, 4, 2, 12345);
        QVariantList list;
        for (int i = 0; i < topics; ++i) {
            QVariantList thread;
            if (i % 2)
                thread << QVariantMap{{"user_id", 2000 + i}, {"account_name", "读者"}, {"content", "说得对"}, {"topic_to", 0}};
            list << QVariantMap{{"topic_id", 100 + i},
                                {"content", QStringLiteral("第%1条：今天也按时称了体重").arg(i + 1)},
                                {"club_name", "健康管理中心"},
                                {"topic_flag", 0},
                                {"like_count", i % 3},
                                {"review_count", thread.size()},
                                {"created_at", "2026-12-01 08:00:00"},
                                {"updated_at", "2026-12-01 08:00:00"},
                                {"like_list", i % 3 ? QVariantList{QVariantMap{{"user_id", 2100}, {"account_name", "点赞者"}}}
                                                    : QVariantList()},
                                {"review_list", thread.isEmpty() ? QVariantList() : QVariantList{QVariant(thread)}},
                                {"user_info", QVariantMap{{"user_id", 300 + i}, {"account_name", "跑者"}, {"role_type", 0}}}};
        }
        page.insert("topic_count", topics);
        page.insert("page", 1);
        page.insert("topic_list", list);
        return page;
    }
};

} // namespace

TEST_F(CirclePicturesTest, OpeningACircleDecodesOnlyWhatItShowsAndTheRestWhenItFirstShows)
{
    // Pictures of views a first look at the circle does not show: states not shown, views
    // hidden, the back button's pressed look.
    const QMap<QString, QString> hidden{
        {"zazAzozuv_common_likeSign_selected", "a like button of a post the reader has liked"},
        {"zazAzozuv_common_collectSign_selected", "a collect button of a post the reader has collected"},
        {"common_shareBackView", "an author's name while pressed"},
        {"dietAndSports_main_quickAddDelete", "the delete button of the reader's own posts"},
        {"zazAzozuv_common_belongCircleSign", "the circle's name under a post, which a circle's feed leaves out"},
        {"zazAzozuv_common_requestFail", "the view a failed first page shows"},
        {"navigationBar_leftItem_highlighted", "the back button while pressed"},
    };
    // And some it shows, so the count is seen to work.
    const QStringList shown{"zazAzozuv_common_likeSign", "zazAzozuv_common_reviewSign",
                            "zazAzozuv_common_releaseTopic", "zazAzozuv_common_circleDefaultBackImage",
                            "navigationBar_leftItem"};
    const QSet<QString> before = loadedNames();
    for (auto it = hidden.cbegin(); it != hidden.cend(); ++it)
        ASSERT_FALSE(before.contains(it.key())) << "decoded before the circle opened: " << it.key().toStdString();

    PostsCache::shareCache().setDic(feedPage(40), "CircleClubViewCache_5");
    answer(kFeedPath, feedPage(40));
    auto* home = new ClubEssenceAndServeViewController;
    home->setCircle(Circle(circleDic(5, 1, 4, 2)));
    pushOnOpener(home);
    auto* feed = qobject_cast<CircleClubViewController*>(home->currentSelectedController());
    ASSERT_TRUE(feed);
    ASSERT_TRUE(waitUntil([&] { return feed->tableView()->numberOfRows(0) == 41 && !feed->isBusy(); }));
    TestUi::settle();
    const auto row = [&](int listRow) {
        return qobject_cast<PostsTableViewCell*>(feed->tableView()->cellForRow({0, listRow + 1}));
    };
    ASSERT_TRUE(row(1));
    ASSERT_TRUE(row(1)->isVisible());

    const QSet<QString> opened = loadedNames();
    for (auto it = hidden.cbegin(); it != hidden.cend(); ++it)
        EXPECT_FALSE(opened.contains(it.key())) << it.value().toStdString();
    for (const QString& name : shown)
        EXPECT_TRUE(opened.contains(name)) << name.toStdString();

    // Each hidden picture shows once its state or view does.
    answerPost(QStringLiteral("/api/v5/healths/topic_like.json"), QVariantMap{{"topic_id", 101}});
    ASSERT_TRUE(TestUi::tap(row(1)->likeButton()));
    ASSERT_TRUE(waitUntil([&] { return row(1) && !row(1)->isRequesting() && row(1)->likeButton()->isSelectedState(); }));
    TestUi::settle();
    EXPECT_EQ(row(1)->likeButton()->currentImage().cacheKey(),
              ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_likeSign_selected.png")).cacheKey());
    EXPECT_TRUE(loadedNames().contains("zazAzozuv_common_likeSign_selected"));

    Button* author = row(2)->accountNameButton();
    const QPoint middle = author->rect().center();
    Finger::press(author, middle);
    TestUi::settle();
    EXPECT_EQ(author->currentBackgroundImage().cacheKey(),
              ImageLibrary::imageNamed(QStringLiteral("common_shareBackView.png")).cacheKey());
    // The finger scrolls the list instead: the press is let go.
    const QPoint above = middle - QPoint(0, 60);
    Finger::moveTo(author, middle - QPoint(0, 30));
    Finger::moveTo(author, above);
    Finger::release(author, above);
    TestUi::settle();
    EXPECT_TRUE(author->currentBackgroundImage().isNull()) << "the pressed look goes when the finger scrolls";

    // The 精华 tab, built when first chosen, over a refused first page.
    refuse(QStringLiteral("/api/v5/healths/topic_list.json"), QStringLiteral("服务器忙"));
    SegmentedControl* tabs = home->segmentControl();
    ASSERT_TRUE(TestUi::isTappable(tabs));
    Finger::tapAt(tabs, tabs->segmentRect(1).center());
    auto* essence = qobject_cast<CircleEssenceViewController*>(home->currentSelectedController());
    ASSERT_TRUE(essence);
    ASSERT_TRUE(waitUntil([&] { return essence->requestFailView()->isVisible(); }));
    TestUi::settle();
    EXPECT_EQ(essence->requestFailView()->pictureView()->image().cacheKey(),
              ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_requestFail.png")).cacheKey());
    EXPECT_TRUE(loadedNames().contains("zazAzozuv_common_requestFail"));
}
