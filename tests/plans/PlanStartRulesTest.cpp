#include "plans/rules/MeasurementChoice.h"
#include "plans/rules/PlanStartForm.h"

#include <gtest/gtest.h>

namespace {

TEST(PlanStartForm, TheFirstMissingChoiceIsNamed)
{
    struct Case
    {
        QString plan, profession, measurement;
        const char* refusal;
    };
    const Case cases[] = {
        {QString(), QString(), QString(), "请选择方案！"},
        {QString(), QStringLiteral("2"), QStringLiteral("9"), "请选择方案！"},
        {QStringLiteral("1"), QString(), QStringLiteral("9"), "请选择职业！"},
        {QStringLiteral("1"), QStringLiteral("2"), QString(), "请选择一条测量数据作为您计划的基础数据！"},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9"), ""},
        // A chosen entry without an id is still a choice.
        {QLatin1String(""), QLatin1String(""), QLatin1String(""), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(PlanStartForm::startRefusal(c.plan, c.profession, c.measurement), QString::fromUtf8(c.refusal));
    }
}

TEST(PlanStartForm, CaptionsOfTheChoices)
{
    const QVariantMap third{{"id", 3}, {"intent", "每周减0.5kg"}};
    EXPECT_EQ(PlanStartForm::planRowText(2, third), QStringLiteral("C 每周减0.5kg "));
    EXPECT_EQ(PlanStartForm::chosenPlanCaption(2, third), QStringLiteral("C、每周减0.5kg"));
    EXPECT_EQ(PlanStartForm::chosenPlanCaption(0, {}), QStringLiteral("A、"));

    struct Case
    {
        QVariant weight, fatRate;
        const char* caption;
    };
    const Case cases[] = {
        {QStringLiteral("60.50"), QStringLiteral("22.34"), "体重60.5kg，脂肪22.3%"},
        // The shared weight text keeps one decimal: 60 reads 60.0.
        {60, 21.96, "体重60.0kg，脂肪22.0%"},
        {QStringLiteral("60.25"), QStringLiteral("0"), "体重60.25kg，脂肪0.0%"},
        {QVariant(), QVariant(), "体重0.0kg，脂肪0.0%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanStartForm::baseMeasurementCaption({{"weight", c.weight}, {"fatRate", c.fatRate}}),
                  QString::fromUtf8(c.caption));
    EXPECT_EQ(PlanStartForm::measurementId({{"measurementId", "41"}}), QStringLiteral("41"));
    EXPECT_EQ(PlanStartForm::measurementId({{"measurementId", 41.0}}), QStringLiteral("41"));
}

TEST(PlanStartForm, OffersAtMostFivePlansAndFourProfessions)
{
    QVariantList seven;
    for (int i = 1; i <= 7; ++i)
        seven.append(QVariantMap{{"id", i}});
    EXPECT_EQ(PlanStartForm::offeredPlans(seven).size(), 5);
    EXPECT_EQ(PlanStartForm::offeredProfessions(seven).size(), 4);
    EXPECT_EQ(PlanStartForm::offeredProfessions(seven).last().value("id"), 4);
    const QVariantList two{QVariantMap{{"id", 1}}, QStringLiteral("not a plan")};
    EXPECT_EQ(PlanStartForm::offeredPlans(two).size(), 2);
    EXPECT_TRUE(PlanStartForm::offeredPlans(two).last().isEmpty());
    EXPECT_TRUE(PlanStartForm::offeredPlans({}).isEmpty());
}

TEST(PlanStartForm, EachOpenListLengthensThePage)
{
    EXPECT_EQ(PlanStartForm::contentHeight(false, false), 486);
    EXPECT_EQ(PlanStartForm::contentHeight(true, false), 706);
    EXPECT_EQ(PlanStartForm::contentHeight(false, true), 706);
    EXPECT_EQ(PlanStartForm::contentHeight(true, true), 926);
}

TEST(PlanStartForm, AStartNeedsAnEntryInUserPlan)
{
    EXPECT_EQ(PlanStartForm::startedPlanDate({{"user_plan", QVariantMap{{"start_date", "2026-12-15"}}}}),
              QStringLiteral("2026-12-15"));
    EXPECT_FALSE(PlanStartForm::startedPlanDate({{"user_plan", QVariantMap{}}}).has_value());
    EXPECT_FALSE(PlanStartForm::startedPlanDate({{"user_plan", QVariantList{}}}).has_value());
    EXPECT_FALSE(PlanStartForm::startedPlanDate({}).has_value());
}

TEST(MeasurementChoice, RowTexts)
{
    struct Case
    {
        const char* when;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {"2015-06-01 08:30:12", "06月01日", "08:30:12"},
        {"2015-12-31 23:59:59", "12月31日", "23:59:59"},
        // A short stamp shows what it has.
        {"2015-06-01", "06月01日", ""},
        {"2015-06", "06月", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        const QVariantMap record{{"local_updated_at", QString::fromLatin1(c.when)}};
        EXPECT_EQ(MeasurementChoice::dateText(record), QString::fromUtf8(c.date));
        EXPECT_EQ(MeasurementChoice::timeText(record), QString::fromLatin1(c.time));
    }
    const QVariantMap record{{"weight", "60.50"}, {"bodyfat", "21.36"}};
    EXPECT_EQ(MeasurementChoice::weightText(record), QStringLiteral("60.5kg"));
    EXPECT_EQ(MeasurementChoice::fatRateText(record), QStringLiteral("21.4%"));
    EXPECT_EQ(MeasurementChoice::weightText({{"weight", 72}}), QStringLiteral("72.0kg"));
}

TEST(MeasurementChoice, TheChoiceAndTheUploadCarryTheRecordsValues)
{
    const QVariantMap record{{"weight", "60.50"}, {"bodyfat", 21.96}, {"data_id", "41"}, {"user_id", 77}};
    const QVariantMap choice = MeasurementChoice::choice(record);
    EXPECT_EQ(choice.value("weight"), QVariant("60.50"));
    EXPECT_EQ(choice.value("fatRate"), QVariant(21.96));
    EXPECT_EQ(choice.value("measurementId"), QVariant("41"));
    const QVariantMap upload = MeasurementChoice::dayUploadParameters(record, QStringLiteral("2026-12-15"));
    EXPECT_EQ(upload, (QVariantMap{{"user_id", "77"}, {"measurement_id", "41"}, {"created_date", "2026-12-15"}}));
}

} // namespace
