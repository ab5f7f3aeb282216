#include "community/rules/CircleCreationRules.h"
#include "community/rules/CircleManagerMenu.h"
#include "community/rules/CompareRankRecord.h"
#include "community/rules/CompareRanking.h"
#include "community/rules/MemberGroups.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QVariantMap member(const QString& name, const QVariant& userId, const QVariant& avatar = QString())
{
    return {{"account_name", name}, {"user_id", userId}, {"avatar", avatar},
            {"username_im", QStringLiteral("quenvar%1").arg(userId.toString())}};
}

QVariantMap raceData(const QVariantList& topList, const QVariant& myRanking, const QVariant& myValue)
{
    return {{"top_list", topList}, {"my", QVariantMap{{"ranking", myRanking}, {"value", myValue}}}};
}

QVariantMap raceRow(int ranking, const QVariant& value, int iFlag = 0)
{
    return {{"user_id", 30 + ranking}, {"account_name", "m"}, {"ranking", ranking}, {"value", value}, {"i_flag", iFlag}};
}

} // namespace

// ---- The manager's side menu ----

TEST(CircleManagerMenuTest, TapsPickRowsOnlyInsideThePanel)
{
    struct Case
    {
        QPointF point;
        std::optional<CircleManagerMenu::Row> row;
    };
    const Case cases[] = {{{200, 30}, CircleManagerMenu::MemberTopics},
                          {{200, 70}, CircleManagerMenu::PersonalMessages},
                          {{200, 120}, CircleManagerMenu::SystemMessages},
                          {{200, 140}, CircleManagerMenu::SystemMessages},
                          {{200, 141}, std::nullopt},
                          {{200, 150}, std::nullopt},
                          {{100, 30}, std::nullopt},
                          {{119.5, 30}, std::nullopt},
                          {{120, 30}, CircleManagerMenu::MemberTopics},
                          {{320, 100}, CircleManagerMenu::PersonalMessages}};
    for (const Case& c : cases)
        EXPECT_EQ(CircleManagerMenu::rowAt(c.point, 320), c.row) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(CircleManagerMenu::titles(), (QStringList{"会员话题", "会员私信", "系统消息"}));
}

// ---- Member groups ----

TEST(MemberGroupsTest, GroupsBecomeTitlesAndRowsByPosition)
{
    const QVariantList groupNames{
        QVariantList{QVariantMap{{"member_category_name", "默认分组"}}, member("amy", 7, "http://h/a.png"),
                     member("bob", 8.0)},
        QVariantList{QVariantMap{{"member_category_name", "减脂"}}},
        QVariantList{QVariantMap{{"member_category_name", "跑步"}}, member("amy", "7")}};
    const MemberGroups groups(groupNames);

    EXPECT_EQ(groups.titleDataArray(), (QStringList{"默认分组", "减脂", "跑步", "增加分组"}));
    EXPECT_EQ(groups.dic().keys(), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(groups.rowsOfGroup(0).value(0).toMap(),
              (QVariantMap{{"cell", "MainCell"}, {"name", "amy"}, {"userid", "7"}, {"userhead", "http://h/a.png"},
                           {"username_im", "quenvar7"}}));
    EXPECT_EQ(groups.rowsOfGroup(0).value(1).toMap().value("userid"), "8");
    EXPECT_TRUE(groups.rowsOfGroup(1).isEmpty()) << "a group of only its header has no rows";
    ASSERT_TRUE(groups.rowWithUserId(8).has_value());
    EXPECT_EQ(groups.rowWithUserId(8)->value("name"), "bob");
    EXPECT_FALSE(groups.rowWithUserId(9).has_value());
}

TEST(MemberGroupsTest, EntriesWithoutHeaderAreSkippedAndKeysStayDense)
{
    const QVariantList groupNames{QVariantList(), QVariantList{member("lost", 3)},
                                  QVariantList{QVariantMap{{"member_category_name", "A"}}, member("cy", 4)}, "junk"};
    const MemberGroups groups(groupNames);
    EXPECT_EQ(groups.titleDataArray(), (QStringList{"A", "增加分组"}));
    EXPECT_EQ(groups.dic().keys(), QStringList{"0"});
    EXPECT_EQ(groups.rowsOfGroup(0).value(0).toMap().value("name"), "cy");

    const MemberGroups none;
    EXPECT_EQ(none.titleDataArray(), QStringList{"增加分组"});
    EXPECT_TRUE(none.dic().isEmpty());
}

// ---- Creating a circle ----

TEST(CircleCreationRulesTest, ChecksComeInOrder)
{
    using CircleCreationRules::Form;
    struct Case
    {
        Form form;
        std::optional<QString> problem;
    };
    const Case cases[] = {{{"", "", false}, QString("圈子名称不能为空！")},
                          {{"", "口号", true}, QString("圈子名称不能为空！")},
                          {{" ", "", false}, QString("圈子宣言不能为空！")},
                          {{"跑团", "填写宣言口号", false}, QString("圈子宣言不能为空！")},
                          {{"跑团", "", true}, QString("圈子宣言不能为空！")},
                          {{"跑团", " ", true}, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(CircleCreationRules::formProblem(c.form), c.problem) << c.form.name.toStdString();
}

TEST(CircleCreationRulesTest, PurviewFollowsSwitchAndMode)
{
    using CircleCreationRules::JoinMode;
    EXPECT_EQ(CircleCreationRules::clubPurview(true, JoinMode::Free), "1");
    EXPECT_EQ(CircleCreationRules::clubPurview(true, JoinMode::ByRequest), "2");
    EXPECT_EQ(CircleCreationRules::clubPurview(false, JoinMode::Free), "4");
    EXPECT_EQ(CircleCreationRules::clubPurview(false, JoinMode::ByRequest), "4");
}

TEST(CircleCreationRulesTest, ParametersCarryFlagsAndTheBackgroundKey)
{
    CircleCreationRules::Submission submission;
    submission.form = {"跑团", "一起跑", true};
    submission.userId = "1024";
    QVariantMap expected{{"avatar_have_flag", "0"}, {"user_id", "1024"}, {"club_purview", "1"},
                         {"club_name", "跑团"},     {"description", "一起跑"}, {"back_images", ""}};
    EXPECT_EQ(CircleCreationRules::parameters(submission), expected);

    submission.hasHeadImage = true;
    submission.hasBackImage = true;
    submission.backImageKey = "k/123";
    submission.isPublic = false;
    expected["avatar_have_flag"] = "1";
    expected["back_images"] = "k/123";
    expected["club_purview"] = "4";
    EXPECT_EQ(CircleCreationRules::parameters(submission), expected);
}

TEST(CircleCreationRulesTest, CutsNeverSplitASurrogatePair)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    struct Case
    {
        QString text;
        int units;
        QString cut;
    };
    const Case cases[] = {{"一二三四五六七八九十一", 10, "一二三四五六七八九十"},
                          {"一二三四五六七八九", 10, "一二三四五六七八九"},
                          {"一二三四五六七八九" + face, 10, "一二三四五六七八九"},
                          {"一二三四五六七八" + face, 10, "一二三四五六七八" + face},
                          {QString(139, 'a') + face, 140, QString(139, 'a')},
                          {QString(141, 'a'), 140, QString(140, 'a')}};
    for (const Case& c : cases)
        EXPECT_EQ(CircleCreationRules::cutToUnits(c.text, c.units), c.cut) << c.text.toStdString();
}

TEST(CircleCreationRulesTest, CropFramesAndModeTint)
{
    EXPECT_EQ(CircleCreationRules::headCropFrame(568), QRectF(0, 124, 320, 320));
    EXPECT_EQ(CircleCreationRules::headCropFrame(480), QRectF(0, 80, 320, 320));
    EXPECT_EQ(CircleCreationRules::backCropFrame(568), QRectF(0, 219, 320, 130));
    EXPECT_EQ(CircleCreationRules::backCropFrame(480), QRectF(0, 175, 320, 130));

    const QColor violet = CircleCreationRules::modeTint("violet.png");
    EXPECT_EQ(violet.rgb(), QColor(155, 83, 156).rgb());
    EXPECT_NEAR(violet.alphaF(), 0.2, 0.01);
    EXPECT_EQ(CircleCreationRules::modeTint("energeticOrange.png").rgb(), QColor(238, 91, 69).rgb());
    EXPECT_EQ(CircleCreationRules::modeTint("").rgb(), QColor(238, 91, 69).rgb());
}

// ---- The compare game ----

TEST(CompareRankingTest, RankTextsInRuleOrder)
{
    using namespace CompareRanking;
    struct Case
    {
        Tab tab;
        int current;
        int last;
        bool inRankings;
        QString text;
    };
    const Case cases[] = {
        {Health, 7, 0, true, "您当前的排名为 7,排名没变化"},
        {Health, 5, 8, true, "您当前的排名为 5,上升了 3 名！"},
        {Diligence, 8, 5, true, "您当前的排名为 8,下降了 3 名！"},
        {Care, 5, 5, true, "您当前的排名为 5,排名没变化"},
        {Health, 10001, 3, true, "您已经被甩到1万名开外了"},
        {Health, 10000, 10000, true, "您当前的排名为 10000,排名没变化"},
        {Health, 10000, 9000, true, "您当前的排名为 10000,下降了 1000 名！"},
        {Health, 0, 4, true, "您当前无测量分数"},
        {Diligence, 0, 0, true, "您近期没有进行测量"},
        {Care, 0, 2, true, "今天没有人关心您"},
        {Health, 3, 3, false, "您不处于该排行榜中"},
        {Health, 0, 0, false, "您不处于该排行榜中"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rankText(c.tab, c.current, c.last, c.inRankings), c.text) << c.current << "/" << c.last;
}

TEST(CompareRankingTest, OnlyTheOwnGenderListRanksTheUser)
{
    using namespace CompareRanking;
    EXPECT_TRUE(isInRankings(Health, 1, false));
    EXPECT_FALSE(isInRankings(Health, 1, true));
    EXPECT_TRUE(isInRankings(Health, 0, true));
    EXPECT_FALSE(isInRankings(Health, 0, false));
    EXPECT_FALSE(isInRankings(Health, 2, false));
    EXPECT_FALSE(isInRankings(Health, 2, true));
    EXPECT_TRUE(isInRankings(Diligence, 2, true));
    EXPECT_TRUE(isInRankings(Care, 0, false));
}

TEST(CompareRankingTest, PlaceFromReplyFollowsFlagOrder)
{
    using namespace CompareRanking;
    struct Case
    {
        const char* name;
        QVariantMap data;
        int current;
        bool inRankings;
        int place;
    };
    const Case cases[] = {
        {"my place", raceData({raceRow(1, 90), raceRow(2, 80)}, 6, 70), 0, true, 6},
        {"my value 0", raceData({raceRow(1, 90)}, 6, 0), 4, true, 0},
        {"health value below 1", raceData({raceRow(1, 90)}, 6, 0.5), 4, true, 0},
        {"flagged last row wins", raceData({raceRow(1, 90), raceRow(2, 80, 1)}, 6, 0), 0, true, 2},
        {"flagged row with value 0", raceData({raceRow(1, 90), raceRow(2, 0, 1)}, 6, 70), 0, true, 0},
        {"flagged row then others", raceData({raceRow(1, 90, 1), raceRow(2, 80)}, 6, 70), 0, true, 6},
        {"empty list keeps the place", raceData({}, 6, 70), 9, true, 9},
        {"missing list", QVariantMap{{"my", QVariantMap{{"ranking", 3}, {"value", 5}}}}, 9, true, 9},
        {"not ranked: my place ignored", raceData({raceRow(1, 90)}, 6, 70), 4, false, 4},
        {"null numbers", raceData({raceRow(1, 90)}, QVariant::fromValue(nullptr), QVariant()), 4, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeFromReply(c.data, c.current, c.inRankings), c.place) << c.name;
}

TEST(CompareRankingTest, HealthScoresRoundAsCsOnePlaceFormatDoes)
{
    using namespace CompareRanking;
    // An exact half goes to the even digit; a decimal text just off a half goes by its true value.
    const struct {
        QVariant value;
        const char* text;
    } cases[] = {
        {86.25, "86.2 分"},    {"86.25", "86.2 分"}, {86.75, "86.8 分"}, {"0.25", "0.2 分"},
        {"86.35", "86.3 分"},  {"86.45", "86.5 分"}, {99.95, "100.0 分"}, {"-0.05", "-0.1 分"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(content(Health, c.value), QString::fromUtf8(c.text)) << c.value.toString().toStdString();
}

TEST(CompareRankingTest, RowTextsAndAvatars)
{
    using namespace CompareRanking;
    EXPECT_EQ(content(Health, 86), "86.0 分");
    EXPECT_EQ(content(Health, "72.24"), "72.2 分");
    EXPECT_EQ(content(Diligence, 12), "连续测量 12 天");
    EXPECT_EQ(content(Care, 3), "被踢 3 次");
    EXPECT_EQ(content(Care, QVariant()), "被踢 0 次");

    const QVariantList rows = rowsFromReply(Diligence, raceData({raceRow(1, 12)}, 1, 12));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().toMap().value("content"), "连续测量 12 天");
    EXPECT_EQ(rows.first().toMap().value("ranking"), 1);

    EXPECT_TRUE(avatarIsPicture("http://x/a.png"));
    EXPECT_TRUE(avatarIsPicture("http://x/a.jpg"));
    EXPECT_FALSE(avatarIsPicture("http://x/a.JPG"));
    EXPECT_FALSE(avatarIsPicture(""));
    EXPECT_EQ(defaultHead({{"gender", 1}}), "common_headPortrait_male.png");
    EXPECT_EQ(defaultHead({{"gender", "1"}}), "common_headPortrait_male.png");
    EXPECT_EQ(defaultHead({{"gender", 0}}), "common_headPortrait_female.png");
    EXPECT_EQ(defaultHead({{"gender", QVariant::fromValue(nullptr)}}), "common_headPortrait_female.png");
    EXPECT_EQ(defaultHead({}), "common_headPortrait_female.png");
}

TEST(CompareRankRecordTest, KeepsPlacesOfOtherCirclesAndUnloadedRankings)
{
    const QString path = AppHome::documentFilePath(CompareRankRecord::fileName());
    ASSERT_TRUE(PropertyList::write(path, QVariantMap{{"9_measure_1024", qint64(4)},
                                                      {"500_shake_1024", qint64(6)},
                                                      {"500_score_male_1024", qint64(8)}}));
    CompareRankRecord record("500", "1024");
    record.load();
    EXPECT_EQ(record.lastPlace(CompareRankRecord::Ranking::HealthMale), 8);
    EXPECT_EQ(record.lastPlace(CompareRankRecord::Ranking::Shake), 6);
    EXPECT_EQ(record.lastPlace(CompareRankRecord::Ranking::Measure), 0);

    record.setPlace(CompareRankRecord::Ranking::HealthMale, 5);
    record.setPlace(CompareRankRecord::Ranking::Shake, std::nullopt);
    record.setPlace(CompareRankRecord::Ranking::Measure, 0);
    ASSERT_TRUE(record.save());
    EXPECT_EQ(PropertyList::read(path).toMap(),
              (QVariantMap{{"9_measure_1024", qint64(4)},
                           {"500_shake_1024", qint64(6)},
                           {"500_score_male_1024", qint64(5)},
                           {"500_measure_1024", qint64(0)}}));
}

TEST(CompareRankRecordTest, UnreadableFileIsAnEmptyRecord)
{
    const QString path = AppHome::documentFilePath(CompareRankRecord::fileName());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a plist");
    file.close();
    CompareRankRecord record("1", "2");
    record.load();
    EXPECT_EQ(record.lastPlace(CompareRankRecord::Ranking::HealthFemale), 0);
    record.setPlace(CompareRankRecord::Ranking::HealthFemale, 3);
    ASSERT_TRUE(record.save());
    EXPECT_EQ(PropertyList::read(path).toMap(), (QVariantMap{{"1_score_female_2", qint64(3)}}));
    EXPECT_EQ(CompareRankRecord::healthOf(0), CompareRankRecord::Ranking::HealthFemale);
    EXPECT_EQ(CompareRankRecord::healthOf(2), CompareRankRecord::Ranking::HealthMale);
}
