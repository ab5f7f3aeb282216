// Who may use the shortcuts, and the plan page each reply opens.
#include "measure/ShortcutRules.h"

#include <gtest/gtest.h>

using Gate = ShortcutRules::Gate;

TEST(ShortcutRulesTest, OwnerOnlyOneRequestOnline)
{
    struct Case {
        const char* name;
        bool visitor;
        const char* usertype;
        bool inFlight, reachable;
        Gate gate;
        const char* planAlert;
        const char* diaryAlert;
    };
    const char* planOwner = "主用户才有21天变型记功能哦！";
    const char* diaryOwner = "主用户才有饮食与运动功能哦！";
    const char* offline = "请保持网络畅通！";
    const Case cases[] = {
        {"owner online", false, "0", false, true, Gate::Go, nullptr, nullptr},
        {"visitor", true, "0", false, true, Gate::Alert, planOwner, diaryOwner},
        {"member", false, "1", false, true, Gate::Alert, planOwner, diaryOwner},
        {"member with account", false, "2", false, true, Gate::Alert, planOwner, diaryOwner},
        {"baby", false, "3", false, true, Gate::Alert, planOwner, diaryOwner},
        {"member while a request runs", false, "1", true, true, Gate::Alert, planOwner, diaryOwner},
        {"second tap before the reply", false, "0", true, false, Gate::Busy, nullptr, nullptr},
        {"offline", false, "0", false, false, Gate::Alert, offline, offline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plan = ShortcutRules::plan(c.visitor, QString::fromUtf8(c.usertype), c.inFlight, c.reachable);
        const auto diary = ShortcutRules::diary(c.visitor, QString::fromUtf8(c.usertype), c.inFlight, c.reachable);
        EXPECT_EQ(plan.gate, c.gate);
        EXPECT_EQ(diary.gate, c.gate);
        EXPECT_EQ(plan.alert, c.planAlert ? QString::fromUtf8(c.planAlert) : QString());
        EXPECT_EQ(diary.alert, c.diaryAlert ? QString::fromUtf8(c.diaryAlert) : QString());
        EXPECT_EQ(ShortcutRules::asksForFlashing(c.visitor, QString::fromUtf8(c.usertype)),
                  !c.visitor && QString::fromUtf8(c.usertype) == "0");
    }
    EXPECT_EQ(ShortcutRules::logo(true).alert, QStringLiteral("访客不能使用快捷功能！"));
    EXPECT_EQ(ShortcutRules::logo(false).gate, Gate::Go);
}

TEST(ShortcutRulesTest, PlanPageByQuicklyFlag)
{
    using P = ShortcutRules::PlanPage;
    const QVariantList some{QVariantMap{{"weight", "60"}}};
    struct Case { QVariantMap reply; P page; };
    const Case cases[] = {
        {{{"quickly_flag", 0}, {"measurements", some}}, P::Start},
        {{{"quickly_flag", "0"}, {"measurements", QVariantList()}}, P::NoMeasurements},
        {{{"measurements", some}}, P::Start},  // missing flag counts as 0
        {{}, P::NoMeasurements},
        {{{"quickly_flag", 1}}, P::PhaseReport},
        {{{"quickly_flag", "2"}}, P::ShowData},
        {{{"quickly_flag", 3}}, P::Edit},
        {{{"quickly_flag", 4}}, P::ChooseData},
        {{{"quickly_flag", 5}}, P::None},
        {{{"quickly_flag", -1}}, P::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.value("quickly_flag").toString().toStdString());
        EXPECT_EQ(ShortcutRules::planPage(c.reply), c.page);
    }
    EXPECT_TRUE(ShortcutRules::flashes({{"flashing_flag", "1"}}));
    EXPECT_FALSE(ShortcutRules::flashes({{"flashing_flag", 0}}));
    EXPECT_FALSE(ShortcutRules::flashes({}));
}

TEST(ShortcutRulesTest, PlanPagesOpenWithTheirPartOfTheReply)
{
    using P = ShortcutRules::PlanPage;
    const QVariantMap reply{{"plan", "减脂"}, {"profession", "白领"}, {"measurements", QVariantList{1}},
                            {"details_step", QVariantList{2}}, {"plan_start_date", "2015-05-20"},
                            {"intent_weight", "55.5"}, {"details_list", QVariantList{3}}, {"weight", QVariantList{4}},
                            {"foods", QVariantList{5}}, {"food_sport_record_id", 17}, {"measurement", QVariantList{6}}};
    const QDate today(2015, 12, 31);
    struct Case { P page; const char* name; const char* key; QVariant value; };
    const Case cases[] = {
        {P::Start, "FitnessMethodStartViewController", "measurementDataArray", QVariantList{1}},
        {P::PhaseReport, "PhaseAnalysisReportViewController", "phaseType", 3},
        {P::PhaseReport, "PhaseAnalysisReportViewController", "currentPlanIntentWeight", 55.5f},
        {P::ShowData, "ShowDataFitnessMethodViewController", "dateStr", "2016-01-01"},  // tomorrow, over the year's end
        {P::Edit, "EditFitnessMethodViewController", "daysValueID", 17},
        {P::ChooseData, "FitnessMethodChooseDataViewController", "uploadDataStr", "2015-12-31"},
        {P::ChooseData, "FitnessMethodChooseDataViewController", "fromControllerType", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ShortcutRules::planPageName(c.page), QString::fromLatin1(c.name));
        EXPECT_EQ(ShortcutRules::planPageProperties(c.page, reply, today).value(QString::fromLatin1(c.key)), c.value);
    }
    EXPECT_FALSE(ShortcutRules::planPageProperties(P::Edit, reply, today).contains("fromControllerType"));
    EXPECT_TRUE(ShortcutRules::planPageName(P::None).isEmpty());
    EXPECT_TRUE(ShortcutRules::planPageName(P::NoMeasurements).isEmpty());
}
