#include "community/rules/Circle.h"
#include "community/rules/HealthExpert.h"
#include "community/rules/Posts.h"
#include "community/rules/ServerValueReader.h"
#include "community/rules/TopicChanges.h"
#include "community/rules/User.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NullMarker.h"

#include <QTimeZone>

#include <algorithm>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

QVariantList pictures(int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << QVariantMap{{"thumb", QStringLiteral("t%1").arg(i)}, {"enlarge", QStringLiteral("e%1").arg(i)}};
    return list;
}

} // namespace

TEST(CommunityModelsTest, EmptyDictionaryGivesDefaults)
{
    const User user{QVariantMap()};
    EXPECT_TRUE(user.userId().isEmpty());
    EXPECT_FALSE(user.userId().isNull());
    EXPECT_EQ(user.accountName(), "");
    EXPECT_EQ(user.avatar(), "");
    EXPECT_EQ(user.categoryIco(), "");
    EXPECT_EQ(user.roleType(), 0);
    EXPECT_EQ(user.userStatus(), 0);
    EXPECT_EQ(user.gender(), 0);

    const Circle circle{QVariantMap()};
    EXPECT_TRUE(circle.premisePurview().isEmpty());
    EXPECT_TRUE(circle.imgList().isEmpty());
    EXPECT_FALSE(circle.creator().has_value());
    EXPECT_TRUE(circle.clubDescription().isNull()) << "the column row's description has no default";
    EXPECT_FALSE(circle.circleDescription().isNull());
}

TEST(CommunityModelsTest, ValuesConvertByTheirKind)
{
    const Circle circle(QVariantMap{{"user_id", 77},
                                    {"role_type", "2"},
                                    {"gender", "3.7"},
                                    {"user_status", "abc"},
                                    {"club_code", 10086},
                                    {"member_count", 12.9},
                                    {"club_category_id", "-1"},
                                    {"description", "跑步的人"},
                                    {"premise_purview", QVariantMap{{"weight", "1"}}},
                                    {"img_list", QVariantList{"a", "b"}},
                                    {"user_info", QVariantMap{{"user_id", "5"}, {"account_name", "圈主"}}}});
    EXPECT_EQ(circle.userId(), "77");
    EXPECT_EQ(circle.roleType(), 2);
    EXPECT_EQ(circle.gender(), 3);
    EXPECT_EQ(circle.userStatus(), 0);
    EXPECT_EQ(circle.clubCode(), "10086");
    EXPECT_EQ(circle.memberCount(), 12);
    EXPECT_EQ(circle.clubCategoryId(), -1);
    EXPECT_EQ(circle.circleDescription(), "跑步的人");
    EXPECT_EQ(circle.clubDescription(), "跑步的人");
    EXPECT_EQ(circle.premisePurview().value("weight"), "1");
    EXPECT_EQ(circle.imgList().size(), 2);
    ASSERT_TRUE(circle.creator().has_value());
    EXPECT_EQ(circle.creator()->accountName(), "圈主");

    const HealthExpert expert(QVariantMap{{"star_rating", "7.5"}, {"username_im", "im_9"}, {"role_type", 1}});
    EXPECT_DOUBLE_EQ(expert.starRating(), 7.5);
    EXPECT_EQ(expert.usernameIm(), "im_9");
    // Through single precision, as every reader of the rating sees it.
    EXPECT_DOUBLE_EQ(HealthExpert(QVariantMap{{"star_rating", 8.1}}).starRating(), double(8.1f));
}

TEST(CommunityModelsTest, NullsAndWrongKindsCountAsMissing)
{
    const QVariant null = NullMarker::value();
    const Circle circle(QVariantMap{{"user_id", null},
                                    {"account_name", QVariantList{"x"}},
                                    {"role_type", QVariantMap{{"a", 1}}},
                                    {"premise_purview", null},
                                    {"img_list", "text"},
                                    {"user_info", null},
                                    {"description", null}});
    EXPECT_EQ(circle.userId(), "");
    EXPECT_EQ(circle.accountName(), "");
    EXPECT_EQ(circle.roleType(), 0);
    EXPECT_TRUE(circle.premisePurview().isEmpty());
    EXPECT_TRUE(circle.imgList().isEmpty());
    EXPECT_FALSE(circle.creator().has_value());
    EXPECT_TRUE(circle.clubDescription().isNull());

    const Posts post(QVariantMap{{"like_list", null}, {"review_list", QVariantMap()}, {"user_info", "someone"},
                                 {"img_list", null}, {"topic_id", null}});
    EXPECT_FALSE(post.likeList().has_value());
    EXPECT_FALSE(post.reviewList().has_value());
    EXPECT_FALSE(post.user().has_value());
    EXPECT_FALSE(post.imageList().has_value());
    EXPECT_TRUE(post.topicId().isNull());
}

TEST(CommunityModelsTest, PostKeepsAtMostNinePictures)
{
    const struct {
        int sent;
        int kept;
    } cases[] = {{12, 9}, {9, 9}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        const Posts post(QVariantMap{{"img_list", pictures(c.sent)}});
        ASSERT_TRUE(post.imageList().has_value()) << c.sent;
        EXPECT_EQ(post.imageList()->size(), c.kept) << c.sent;
        if (c.kept > 0)
            EXPECT_EQ(post.imageList()->last().toMap().value("thumb"), QStringLiteral("t%1").arg(c.kept - 1));
    }
    EXPECT_FALSE(Posts(QVariantMap()).imageList().has_value());
}

TEST(CommunityModelsTest, PostFieldsAndListFlags)
{
    const Posts post(QVariantMap{{"topic_id", 301},
                                 {"club_name", "晨跑"},
                                 {"like_count", "12"},
                                 {"like_flag", 1},
                                 {"topic_type", "1"},
                                 {"measurement_id", 88},
                                 {"score", "4.2"},
                                 {"del_flag", 1},
                                 {"club_name_flag", 0},
                                 {"like_list", QVariantList{QVariantMap{{"user_id", "9"}}}},
                                 {"user_info", QVariantMap{{"user_id", "9"}, {"gender", 1}}}});
    EXPECT_EQ(post.topicId(), "301");
    EXPECT_EQ(post.title(), "");
    EXPECT_EQ(post.content(), "");
    EXPECT_EQ(post.clubName(), "晨跑");
    EXPECT_EQ(post.likeCount(), 12);
    EXPECT_EQ(post.likeFlag(), 1);
    EXPECT_EQ(post.topicType(), 1);
    EXPECT_EQ(post.measurementId(), "88");
    EXPECT_DOUBLE_EQ(post.score(), double(4.2f));
    EXPECT_EQ(post.delFlag(), 0) << "the lists set it, never the server";
    EXPECT_EQ(post.clubNameFlag(), 1);
    ASSERT_TRUE(post.likeList().has_value());
    EXPECT_EQ(post.likeList()->size(), 1);
    ASSERT_TRUE(post.user().has_value());
    EXPECT_EQ(post.user()->gender(), 1);
}

TEST(CommunityModelsTest, PostTimesReadAsHowLongAgoButKeepTheStamp)
{
    Clock::setFixed(QDateTime(QDate(2015, 3, 30), QTime(12, 0), QTimeZone::systemTimeZone()));
    const Posts post(QVariantMap{{"created_at", "2015-03-30 11:58:20"}, {"updated_at", "2015-03-28 18:00:00"}});
    EXPECT_EQ(post.createdAt(), "1分钟前");
    EXPECT_EQ(post.updatedAt(), "1天前");
    EXPECT_EQ(post.getNormalUpdateAt(), "2015-03-28 18:00:00");
    EXPECT_EQ(Posts(QVariantMap{{"created_at", "yesterday"}}).createdAt(), "");
}

// Reading many fields in one walk finds each key's own value: keys that are the start of another,
// differ only in case or lie beyond ASCII, and keys the entry lacks, before, between and after.
TEST(CommunityModelsTest, PickedValuesAreTheKeysOwn)
{
    const QVariantMap entry{{"a", 1},          {"ab", 2},       {"abc", 3},         {"B", 4},
                            {"b", 5},          {"user_id", 6},  {"user_idx", 7},    {"z", 8},
                            {"名字", 9},       {"名", 10},      {"\U0001F600", 11}, {"\uFFFD", 12}};
    QStringList keys{"", "a", "aa", "abc", "abcd", "B", "C", "user_", "user_id", "user_idx", "y",
                     "z", "名", "名字", "\uFFFD", "\U0001F600", "\U0001F601"};
    std::sort(keys.begin(), keys.end());
    std::vector<const QVariant*> values(size_t(keys.size()));
    ServerValueReader::pick(entry, keys.constData(), values.data(), int(keys.size()));
    for (qsizetype k = 0; k < keys.size(); ++k) {
        SCOPED_TRACE(keys.at(k).toStdString());
        const auto found = entry.constFind(keys.at(k));
        if (found == entry.constEnd())
            EXPECT_EQ(values[size_t(k)], nullptr);
        else
            EXPECT_EQ(values[size_t(k)], &found.value());
    }
}

// Texts and integers read from every kind of value as the models expect them.
TEST(CommunityModelsTest, TextsAndIntegersReadFromEveryKindOfValue)
{
    struct Case {
        QVariant value;
        QString text;
        int integer;
    };
    const std::vector<Case> cases{
        {7, "7", 7},
        {-12, "-12", -12},
        {123456, "123456", 123456},
        {std::numeric_limits<int>::min(), "-2147483648", std::numeric_limits<int>::min()},
        {qint64(5000000000), "5000000000", int(qint64(5000000000))},
        {2.0, "2", 2},
        {12.9, "12.9", 12},
        {true, "1", 1},
        {"42abc", "42abc", 42},
        {QVariantList{1}, "", 0},
        {NullMarker::value(), "", 0},
        {QVariant(), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(ServerValueReader::text(c.value), c.text);
        EXPECT_EQ(ServerValueReader::integer(c.value), c.integer);
    }
}

TEST(TopicChangesTest, AReviewGoesOnceIntoThePostsOfItsTopicAndItsThread)
{
    const auto review = [](int id, int reId) {
        QVariantMap r{{"id", id}, {"user_id", 1024}, {"account_name", "owner_li"}, {"content", QStringLiteral("评论%1").arg(id)}};
        r.insert("topic_to", reId ? 41 : 0);
        if (reId)
            r.insert("re_id", QString::number(reId));
        return r;
    };
    const auto post = [&](const QString& topicId) {
        Posts posts(QVariantMap{{"topic_id", topicId}, {"review_count", 3}});
        posts.setReviewList(QVariantList{QVariant(QVariantList{review(1, 0), review(2, 1)}), QVariant(QVariantList{review(5, 0)})});
        return posts;
    };
    const auto ids = [](const Posts& posts) {
        QStringList shape;
        for (const QVariant& thread : posts.reviewList().value_or(QVariantList())) {
            QStringList line;
            for (const QVariant& r : thread.toList())
                line << r.toMap().value("id").toString();
            shape << line.join(',');
        }
        return shape.join('|');
    };
    struct Case {
        const char* what;
        QString topicId;
        QVariantMap sent;
        QString shape;
        int count;
    };
    const QList<Case> cases{
        {"a comment goes first", "900", review(9, 0), "9|1,2|5", 4},
        {"a reply goes to the end of its thread", "900", review(9, 5), "1,2|5,9", 4},
        {"a reply to a thread not shown is left out", "900", review(9, 77), "1,2|5", 3},
        {"another topic's comment", "901", review(9, 0), "1,2|5", 3},
        {"a review already there", "900", review(2, 1), "1,2|5", 3},
        {"a review without an id", "900", review(0, 0), "1,2|5", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TopicChanges::forget();
        TopicChanges::reviewed(c.topicId, c.sent);
        Posts posts = post("900");
        EXPECT_EQ(TopicChanges::takeIn(posts), c.count != 3);
        EXPECT_EQ(ids(posts), c.shape);
        EXPECT_EQ(posts.reviewCount(), c.count);
        EXPECT_FALSE(TopicChanges::takeIn(posts)) << "taken in once";
        EXPECT_EQ(posts.reviewCount(), c.count);
    }
}
