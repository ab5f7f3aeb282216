#include "community/rules/ExpertFollowKeeper.h"
#include "community/rules/ExpertListPaging.h"
#include "community/rules/ExpertTopicPaging.h"
#include "community/rules/PartnerApplication.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

using Kind = PartnerApplication::Kind;
using Light = PartnerApplication::Light;

PartnerApplication::Fields fullInstitution()
{
    return {QStringLiteral("健康管理中心"), QStringLiteral("体重管理"), QStringLiteral("王先生"),
            QStringLiteral("13912345678"), true};
}

} // namespace

TEST(PartnerApplicationTest, MobileNumbersAreElevenDigitsBeginningWithOne)
{
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"13912345678", true},   {"10000000000", true},  {"1abcdefghij", false}, {"03912345678", false},
        {"1391234567", false},   {"139123456789", false}, {"", false},           {"1391234567 ", false},
        {"１3912345678", false}, {"+8613912345", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PartnerApplication::isMobileNumber(QString::fromUtf8(c.text)), c.accepted) << c.text;
}

TEST(PartnerApplicationTest, ChecksRunInOrderAndStopAtTheFirst)
{
    using Fields = PartnerApplication::Fields;
    const struct {
        Kind kind;
        Fields fields;
        const char* refusal;
    } cases[] = {
        {Kind::HealthExpert, Fields{}, "请填写您的资质"},
        {Kind::Institution, Fields{}, "请填写您的机构名称"},
        {Kind::HealthExpert, {"", "营养师", "", "", true}, "请填写您的称呼"},
        {Kind::HealthExpert, {"", "营养师", "李", "", true}, "请填写您的联系方式"},
        {Kind::HealthExpert, {"", "营养师", "李", "0391234567", true}, "请输入正确的手机号码！"},
        {Kind::HealthExpert, {"", "营养师", "李", "13912345678", true}, ""},
        {Kind::Institution, {"中心", "", "李", "13912345678", true}, "请简单描述您的机构"},
        {Kind::Institution, {"中心", "请简单描述您机构从事的服务", "李", "13912345678", false}, "请简单描述您的机构"},
        {Kind::Institution, {"中心", "减重", "李", "139", false}, "请输入正确的手机号码！"},
        // Spaces are text: they pass and are sent as typed.
        {Kind::Institution, {" ", " ", " ", "13912345678", true}, ""},
        {Kind::HealthExpert, {"", "  ", "  ", "13912345678", true}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PartnerApplication::firstRefusal(c.kind, c.fields), QString::fromUtf8(c.refusal))
            << c.fields.clubName.toStdString() << "/" << c.fields.content.toStdString() << "/"
            << c.fields.tel.toStdString();
}

TEST(PartnerApplicationTest, HandedRecordIsTheSentFieldsWithTheReviewState)
{
    const QVariantMap expertSent = PartnerApplication::parameters(
        Kind::HealthExpert, {QStringLiteral("ignored"), QStringLiteral(" 高级营养师 "), QStringLiteral("李"), QStringLiteral("13912345678"), true},
        QStringLiteral("1024"));
    EXPECT_EQ(expertSent.value("user_id").toString(), "1024");
    EXPECT_FALSE(expertSent.contains("club_name")) << "an expert names no institution";
    const QVariantMap expert = PartnerApplication::handedRecord(expertSent, QVariantMap{{"check_status", 1}, {"id", 7}});
    EXPECT_EQ(expert.keys(), (QStringList{"check_status", "content", "name", "request_type", "tel"}));
    EXPECT_EQ(expert.value("request_type").toString(), "0");
    EXPECT_EQ(expert.value("content").toString(), " 高级营养师 ") << "sent as typed";
    EXPECT_EQ(expert.value("check_status").toInt(), 1);

    const QVariantMap institutionSent = PartnerApplication::parameters(Kind::Institution, fullInstitution(), "1024");
    const QVariantMap institution = PartnerApplication::handedRecord(institutionSent, QVariantMap());
    EXPECT_EQ(institution.keys(), (QStringList{"club_name", "content", "name", "request_type", "tel"}))
        << "a reply without a review state adds none";
    EXPECT_EQ(institution.value("request_type").toString(), "1");
    EXPECT_EQ(institution.value("club_name").toString(), "健康管理中心");
}

TEST(PartnerApplicationTest, StepLightsFollowTheReviewState)
{
    const Light G = Light::Green, g = Light::Grey, R = Light::Red;
    const struct {
        QVariant status;
        QList<Light> lights;
        const char* fourthTitle;
    } cases[] = {
        {QVariant(), {g, g, g, g}, "审核通过"},     {0, {g, g, g, g}, "审核通过"},
        {1, {G, g, g, g}, "审核通过"},               {QStringLiteral("2"), {G, G, g, g}, "审核通过"},
        {3, {G, G, G, g}, "审核通过"},               {4, {G, G, G, G}, "审核通过"},
        {5, {G, G, G, R}, "审核未通过"},             {6, {G, G, G, G}, "审核通过"},
        {QStringLiteral("x"), {g, g, g, g}, "审核通过"},
        // A text's integer value: leading blanks and a sign, then digits.
        {QStringLiteral("+4"), {G, G, G, G}, "审核通过"},  {QStringLiteral(" 3"), {G, G, G, g}, "审核通过"},
        {QStringLiteral("5abc"), {G, G, G, R}, "审核未通过"}, {QStringLiteral("-1"), {g, g, g, g}, "审核通过"},
        {QStringLiteral("+"), {g, g, g, g}, "审核通过"},
    };
    for (const auto& c : cases) {
        QVariantMap record;
        if (c.status.isValid())
            record.insert("check_status", c.status);
        const int status = PartnerApplication::checkStatus(record);
        EXPECT_EQ(PartnerApplication::stepLights(status), c.lights) << c.status.toString().toStdString();
        EXPECT_EQ(PartnerApplication::stepTitles(status).value(3), QString::fromUtf8(c.fourthTitle));
        EXPECT_EQ(PartnerApplication::stepTitles(status).first(), "提交申请");
    }
}

TEST(ExpertListPagingTest, RequestsCarryTheStoredCategoryOnlyWhenOneWasChosen)
{
    UserDefaults::standard().removeObjectForKey(ExpertCategories::storageKey);
    ExpertListPaging week(QStringLiteral("week"));
    QVariantMap first = week.parameters(false, QStringLiteral("1024"), ExpertCategories::stored());
    EXPECT_EQ(first, (QVariantMap{{"request_flag", "week"}, {"user_id", "1024"}, {"page", "1"}}));

    ExpertCategories::store(3);
    EXPECT_EQ(UserDefaults::standard().stringForKey("myKey_selecet"), "3");
    week.take(QVariantMap{{"page", 4}, {"expert_list", QVariantList{QVariantMap{{"user_id", 1}}}}}, false);
    const QVariantMap more = week.parameters(true, QStringLiteral("1024"), ExpertCategories::stored());
    EXPECT_EQ(more.value("expert_category_id").toString(), "3");
    EXPECT_EQ(more.value("page").toString(), "5");
    EXPECT_FALSE(more.contains("key"));

    const QVariantMap search = ExpertListPaging(QStringLiteral("search")).parameters(false, "1024", QString("1"), QString(""));
    EXPECT_EQ(search.value("key").toString(), "") << "an empty key is sent";
    EXPECT_TRUE(search.contains("key"));
    EXPECT_EQ(ExpertCategories::nameOf(3), "健康管理师");
    EXPECT_EQ(ExpertCategories::names().size(), 4);
}

TEST(ExpertListPagingTest, RepliesReplaceOrExtendTheRowsAndSetThePage)
{
    auto entries = [](int from, int count) {
        QVariantList list;
        for (int i = from; i < from + count; ++i)
            list << QVariantMap{{"user_id", i}, {"relation_status", 0}};
        return list;
    };
    ExpertListPaging list(QStringLiteral("top"));
    list.take(QVariantMap{{"page", "1"}, {"expert_list", entries(0, 3)}}, false);
    EXPECT_EQ(list.currentPage(), 1);
    list.take(QVariantMap{{"page", 2}, {"expert_list", entries(3, 2)}}, true);
    EXPECT_EQ(list.rows().size(), 5);
    EXPECT_EQ(list.currentPage(), 2);

    // Past the end: nothing appended, and the next load more asks for the page after it.
    list.take(QVariantMap{{"page", 3}, {"expert_list", QVariantList()}}, true);
    EXPECT_EQ(list.rows().size(), 5);
    EXPECT_EQ(list.askedPage(true), 4);

    // A load more without "page" counts as the page asked for, not page 1 again.
    list.take(QVariantMap{{"expert_list", entries(5, 1)}}, true);
    EXPECT_EQ(list.currentPage(), 4);
    EXPECT_EQ(list.askedPage(true), 5);

    // A refresh whose list is missing empties the rows.
    list.take(QVariantMap{{"page", 1}}, false);
    EXPECT_TRUE(list.rows().isEmpty());
    EXPECT_EQ(list.currentPage(), 1);

    list.take(QVariantMap{{"page", 1}, {"expert_list", entries(7, 2) + entries(7, 1)}}, false);
    list.setRelationStatus(QStringLiteral("7"), 1);
    EXPECT_EQ(list.rows().at(0).toMap().value("relation_status").toInt(), 1);
    EXPECT_EQ(list.rows().at(1).toMap().value("relation_status").toInt(), 0);
    EXPECT_EQ(list.rows().at(2).toMap().value("relation_status").toInt(), 1) << "every row of that expert";
}

TEST(ExpertFollowKeeperTest, StateChangesOnlyWhenTheServerConfirms)
{
    ExpertFollowKeeper keeper;
    keeper.remember(QStringLiteral("9501"), 1);
    EXPECT_TRUE(keeper.isFollowing("9501"));
    EXPECT_FALSE(keeper.isFollowing("9502")) << "unknown counts as not followed";

    auto request = keeper.begin(QStringLiteral("9501"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->requestFlag, "0");
    EXPECT_TRUE(keeper.isFollowing("9501")) << "nothing flips before the answer";
    EXPECT_FALSE(keeper.begin(QStringLiteral("9501"))) << "a second tap while one is out";
    EXPECT_FALSE(keeper.begin(QStringLiteral("9502"))) << "one request at a time, whatever the expert";
    keeper.remember(QStringLiteral("9501"), 1);  // a list reload while the request is out
    keeper.fail();
    EXPECT_TRUE(keeper.isFollowing("9501"));
    EXPECT_FALSE(keeper.isBusy());

    request = keeper.begin(QStringLiteral("9501"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->requestFlag, "0") << "a failed request leaves the next tap's direction alone";
    const auto done = keeper.confirm();
    ASSERT_TRUE(done);
    EXPECT_FALSE(done->follows());
    EXPECT_FALSE(keeper.isFollowing("9501"));
    EXPECT_EQ(keeper.begin(QStringLiteral("9501"))->requestFlag, "1");
    EXPECT_FALSE(keeper.begin(QString())) << "busy";
    keeper.fail();
    EXPECT_FALSE(keeper.begin(QString())) << "no expert, no request";
}

TEST(ExpertTopicPagingTest, PagesGoByNumberThenByTheLastTopicsStamp)
{
    using Load = ExpertTopicPaging::Load;
    auto topics = [](int from, int count) {
        QVariantList list;
        for (int i = from; i < from + count; ++i)
            list << QVariantMap{{"topic_id", i}, {"updated_at", QStringLiteral("2026-12-%1 08:00:00").arg(20 - i, 2, 10, QChar('0'))}};
        return list;
    };
    const QVariantMap essence{{"topic_class", "expert_essence"}, {"user_id", "1024"}, {"view_id", "9501"}};
    ExpertTopicPaging paging;
    EXPECT_EQ(paging.parameters(Load::First, essence).value("page").toString(), "1");
    const QVariantMap emptyMore = paging.parameters(Load::More, essence);
    EXPECT_FALSE(emptyMore.contains("last_update_time")) << "no topic, no stamp";
    EXPECT_FALSE(emptyMore.contains("page"));

    EXPECT_FALSE(paging.take(Load::First, QVariantMap{{"page", 1}, {"topic_list", QVariantList()}}));
    EXPECT_EQ(paging.currentPage(), 0) << "only a reply with topics sets the page";
    EXPECT_TRUE(paging.take(Load::First, QVariantMap{{"page", 1}, {"topic_list", topics(1, 3)}}));
    EXPECT_EQ(paging.currentPage(), 1);
    const QVariantMap more = paging.parameters(Load::More, essence);
    EXPECT_EQ(more.value("last_update_time").toString(), "2026-12-17 08:00:00");
    EXPECT_FALSE(more.contains("page"));
    EXPECT_EQ(more.value("view_id").toString(), "9501");

    EXPECT_FALSE(paging.take(Load::More, QVariantMap{{"page", 2}, {"topic_list", QVariantList()}}));
    EXPECT_EQ(paging.topics().size(), 3) << "an empty page adds nothing";
    EXPECT_TRUE(paging.take(Load::More, QVariantMap{{"page", 2}, {"topic_list", topics(4, 2)}}));
    EXPECT_EQ(paging.topics().size(), 5);
    EXPECT_EQ(paging.currentPage(), 2);
    EXPECT_FALSE(paging.take(Load::Refresh, QVariantMap{{"topic_list", QVariantList()}}));
    EXPECT_EQ(paging.topics().size(), 5) << "a refresh without topics keeps the rows";
    EXPECT_TRUE(paging.take(Load::Refresh, QVariantMap{{"page", 1}, {"topic_list", topics(9, 1)}}));
    EXPECT_EQ(paging.topics().size(), 1) << "a refresh with topics replaces every row";

    EXPECT_EQ(ExpertTopicHeader().shownTopicCount(), "118");
    EXPECT_EQ(ExpertTopicHeader().shownFansCount(), "156");
    EXPECT_EQ(ExpertTopicHeader().shownName(), ExpertTopicHeader::placeholderTitle());
    const ExpertTopicHeader header = ExpertTopicHeader::fromReply({{"account_name", "王"}, {"topic_count", 3}});
    EXPECT_EQ(header.shownTopicCount(), "3");
    EXPECT_EQ(header.shownFansCount(), "0");
}
