#include "community/posts/PostsLabelText.h"
#include "community/rules/CountText.h"
#include "community/rules/PostsCellFrame.h"
#include "platform/foundation/PropertyList.h"
#include "community/rules/RelativeTimeText.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NullMarker.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/PropertyListFolder.h"
#include "ui/ZazAzozuvTool.h"

#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

TEST(CommunityTextsTest, CountTexts)
{
    const struct {
        int count;
        const char* text;
    } cases[] = {{0, "0"},         {9999, "9999"},      {10000, "1万"},      {10001, "1万"},
                 {11000, "1.1万"}, {19999, "1.9万"},    {123456, "12.3万"},  {1000000, "100万"},
                 {1005000, "100.5万"}, {12345, "1.2万"}, {-42, "-42"}};
    for (const auto& c : cases)
        EXPECT_EQ(CountText::countStringWithCount(c.count, "0"), QString::fromUtf8(c.text)) << c.count;
    EXPECT_EQ(CountText::countStringWithCount(0, "赞"), "赞");
}

TEST(CommunityTextsTest, RelativeTimesInBothVariants)
{
    const QDateTime now(QDate(2015, 3, 30), QTime(12, 0), QTimeZone::systemTimeZone());
    const struct {
        const char* stamp;
        const char* truncating;
        const char* rounding;
    } cases[] = {
        {"2015-03-30 11:59:30", "刚刚", "刚刚"},
        {"2015-03-30 11:58:20", "1分钟前", "2分钟前"},
        {"2015-03-30 11:00:30", "59分钟前", "60分钟前"},
        {"2015-03-30 00:00:00", "12小时前", "12小时前"},
        {"2015-03-28 18:00:00", "1天前", "2天前"},
        {"2015-03-01 12:00:00", "29天前", "29天前"},
        {"2015-02-28 12:00:00", "1个月前", "1个月前"},
        {"2014-03-30 12:00:00", "11个月前", "11个月前"},
        {"2014-03-29 23:00:00", "1年前", "1年前"},
        {"2013-12-31 12:00:00", "1年前", "1年前"},
        {"2012-04-01 12:00:00", "2年前", "2年前"},
        {"2015-03-30 12:05:00", "刚刚", "刚刚"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RelativeTimeText::text(c.stamp, now, RelativeTimeText::Rounding::Truncate),
                  QString::fromUtf8(c.truncating))
            << c.stamp;
        EXPECT_EQ(RelativeTimeText::text(c.stamp, now, RelativeTimeText::Rounding::Round), QString::fromUtf8(c.rounding))
            << c.stamp;
    }
    EXPECT_EQ(RelativeTimeText::text("", now, RelativeTimeText::Rounding::Round), "");
    EXPECT_EQ(RelativeTimeText::text("2015-13-40 00:00:00", now, RelativeTimeText::Rounding::Round), "");

    // The shared tool rounds, against the app's clock.
    Clock::setFixed(now);
    EXPECT_EQ(ZazAzozuvTool::getTimeWithCreatedAt("2015-03-30 11:58:20"), "2分钟前");
}

class CommunityRemarksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuenvarDB().createDataBase();
        DBUser().saveUserInfo({{"serverID", "1024"}, {"account_name", "owner_li"}}, 0);
    }

    static QVariantMap relations(const QVariantList& family, const QVariantList& friends, const QVariantList& third)
    {
        return {{"group_names", QVariantList{QVariant(family), QVariant(friends), QVariant(third)}}};
    }
};

TEST_F(CommunityRemarksTest, LookUpByTheLeadingInteger)
{
    EXPECT_EQ(ZazAzozuvTool::getRemarkWithUserId("12", "name"), "name") << "no file yet";
    ZazAzozuvTool::updateRemarkWithUserId("12", "老张");
    ZazAzozuvTool::updateRemarkWithUserId("13", "");
    EXPECT_EQ(ZazAzozuvTool::getRemarkWithUserId("12abc", "name"), "老张");
    EXPECT_EQ(ZazAzozuvTool::getRemarkWithUserId(12, "name"), "老张");
    EXPECT_EQ(ZazAzozuvTool::getRemarkWithUserId("13", "name"), "name") << "an empty remark counts as none";
    EXPECT_EQ(ZazAzozuvTool::getRemarkWithUserId(QVariant(), "name"), "name");
    // Only an absent or null id goes without a look: an empty or wordy one is user 0.
    ZazAzozuvTool::updateRemarkWithUserId("0", "零号");
    const struct {
        QVariant id;
        const char* shown;
    } ids[] = {{QVariant(), "name"}, {NullMarker::value(), "name"}, {"", "零号"}, {"abc", "零号"}, {0, "零号"}, {"12", "老张"}};
    for (const auto& c : ids)
        EXPECT_EQ(ZazAzozuvTool::getRemarkWithUserId(c.id, "name"), QString::fromUtf8(c.shown)) << c.id.toString().toStdString();
    ZazAzozuvTool::updateRemarkWithUserId("12", QString());
    EXPECT_EQ(ZazAzozuvTool::getRemarkWithUserId("12", "name"), "name") << "a null remark removes the entry";
}

TEST_F(CommunityRemarksTest, EachPostLayoutSeesTheRemarksAsTheFileHoldsThem)
{
    PostsLayoutText::install(std::make_shared<PostsLabelText>());
    const QVariantMap topic{
        {"topic_id", 1}, {"content", "hello"}, {"review_count", 1},
        {"user_info", QVariantMap{{"user_id", 12}, {"account_name", "zhang"}}},
        {"review_list", QVariantList{QVariant(QVariantList{QVariantMap{
            {"user_id", 12}, {"account_name", "zhang"}, {"content", "hi"}, {"topic_to", 0}}})}}};
    const auto layout = [&topic] { return PostsCellFrame(std::make_shared<Posts>(topic)); };

    ZazAzozuvTool::updateRemarkWithUserId("12", "老张");
    const PostsCellFrame first = layout();
    EXPECT_EQ(first.accountName(), "老张");
    ASSERT_TRUE(first.reviewListFramesArray() && !first.reviewListFramesArray()->isEmpty());
    EXPECT_EQ(first.reviewListFramesArray()->first().name(), "老张");

    // Another writer changes the file: the next post laid out reads it again.
    ASSERT_TRUE(PropertyList::write(ZazAzozuvTool::getRemarksPath(),
                                    QVariantMap{{"familyOrFriendRemark12", QStringLiteral("隔壁老李头")}}));
    const PostsCellFrame second = layout();
    EXPECT_EQ(second.accountName(), "隔壁老李头");
    EXPECT_EQ(second.reviewListFramesArray()->first().name(), "隔壁老李头");
    PostsLayoutText::install(nullptr);
}

TEST_F(CommunityRemarksTest, SavingTheRelationListReplacesTheFile)
{
    ZazAzozuvTool::updateRemarkWithUserId("99", "旧备注");
    ZazAzozuvTool::saveRemarksWithUserList(relations(
        {QVariantMap{{"user_id", "21"}, {"group_flag", 1}, {"remark", "妈妈"}, {"account_name", "mom_w"}},
         QVariantMap{{"user_id", "22"}, {"group_flag", "1"}, {"remark", ""}, {"account_name", "dad_w"}},
         QVariantMap{{"user_id", "23"}, {"group_flag", 3}, {"remark", "外人"}}},
        {QVariantMap{{"user_id", 31}, {"group_flag", 2}, {"account_name", "runner"}}},
        {QVariantMap{{"user_id", "41"}, {"group_flag", 1}, {"remark", "第三组"}}}));

    EXPECT_EQ(ZazAzozuvTool::getRemarkWithUserId("21", "x"), "妈妈");
    EXPECT_EQ(ZazAzozuvTool::getRemarkWithUserId("22", "x"), "dad_w");
    EXPECT_EQ(ZazAzozuvTool::getRemarkWithUserId("23", "x"), "x") << "only family and friend entries";
    EXPECT_EQ(ZazAzozuvTool::getRemarkWithUserId("31", "x"), "runner");
    EXPECT_EQ(ZazAzozuvTool::getRemarkWithUserId("41", "x"), "x") << "only the first two groups";
    EXPECT_EQ(ZazAzozuvTool::getRemarkWithUserId("99", "x"), "x") << "the file is rewritten whole";
    EXPECT_EQ(ZazAzozuvTool::getRemarkWithUserId("1024", "x"), "owner_li");
    EXPECT_TRUE(QFile::exists(ZazAzozuvTool::getRemarksPath()));
    EXPECT_TRUE(ZazAzozuvTool::getRemarksPath().endsWith("/familyOrFriendRemark"));
}
