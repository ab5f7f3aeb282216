#include "PlanScreenFixture.h"

#include "platform/kit/RoundProgressView.h"
#include "plans/ShowDataFitnessMethodViewController.h"

#include <QLabel>

namespace {

QVariantMap planItem(const char* key, const QVariant& value, const QString& advice)
{
    return {{QLatin1String(key), QVariantMap{{"value", value}, {"content", advice}}}};
}

QVariantList nineItems(int allowance, int target)
{
    QVariantList items{planItem("measurement", QVariantList{allowance, target}, QStringLiteral("早上起床后空腹测量体重。"))};
    for (const char* key : {"breakfast", "morning_tea", "lunch", "afternoon_tea", "dinner", "supper"})
        items.append(planItem(key, 300, QStringLiteral("一杯牛奶，一个鸡蛋，全麦面包两片，少油少盐，细嚼慢咽。")));
    items.append(planItem("aerobic", 200, QStringLiteral("快走三十分钟。")));
    items.append(planItem("anaerobic", 100, QStringLiteral("平板支撑三组。")));
    return items;
}

QVariantList dayDiary(int breakfast, int lunch, int aerobic)
{
    QVariantList lists;
    for (int item = 0; item < 8; ++item)
        lists.append(QVariant(QVariantList{}));
    lists[0] = QVariantList{QVariantMap{{"calorie", breakfast}}};
    lists[2] = QVariantList{QVariantMap{{"calorie", lunch}}};
    lists[6] = QVariantList{QVariantMap{{"calorie", aerobic}}};
    return lists;
}

class PlanDayViewScreenTest : public PlanScreenFixture
{
protected:
    ShowDataFitnessMethodViewController* openDay(int allowance, int target, int breakfast, int lunch, int aerobic,
                                                 const QString& date = QStringLiteral("2026-12-12"), int height = 568,
                                                 const QVariantList& weights = {QVariantMap{{"weight", "68.5"}},
                                                                                QVariantMap{{"weight", "69.0"}}})
    {
        page = open<ShowDataFitnessMethodViewController>(
            QStringLiteral("ShowDataFitnessMethodViewController"),
            {{"planDetailsArray", nineItems(allowance, target)}, {"weightArray", weights},
             {"daysValueArray", dayDiary(breakfast, lunch, aerobic)}, {"daysValueID", 31}, {"dateStr", date}},
            height);
        return page;
    }
    QString text(const char* name) const { return TestUi::text(TestUi::findWidget(page, QLatin1String(name))); }
    bool shown(const char* name) const { return TestUi::findWidget(page, QLatin1String(name))->isVisible(); }

    QPointer<ShowDataFitnessMethodViewController> page;
};

TEST_F(PlanDayViewScreenTest, TheDaysBalanceInNumbersRingsAndFood)
{
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        openDay(1800, 300, 500, 1000, 100, QStringLiteral("2026-12-12"), height);
        EXPECT_EQ(page->title(), QStringLiteral("2026-12-12"));
        EXPECT_EQ(text("intakeNumber"), QStringLiteral("300"));
        EXPECT_EQ(text("consumptionNumber"), QStringLiteral("200"));
        EXPECT_EQ(text("eatenValue"), QStringLiteral("1500 kcal"));
        EXPECT_EQ(text("intakeCaption"), QStringLiteral("可摄入热量"));
        EXPECT_FALSE(shown("surplusText")) << "100 under the plan";
        EXPECT_EQ(TestUi::findWidget(page, "dayBadge")->property("imageName").toString(),
                  QStringLiteral("fitnessMethod_plansToComplete.png"));
        EXPECT_DOUBLE_EQ(page->intakeRing()->progress(), 300.0 / 1800);
        EXPECT_EQ(page->intakeRing()->tintColor(), QColor(98, 201, 22));
        EXPECT_EQ(text("foodEquivalentText"), QStringLiteral("≈2×")) << "300 kcal of ice cream";
        EXPECT_EQ(TestUi::findWidget(page, "foodEquivalentImage")->property("imageName").toString(),
                  QStringLiteral("fitnessMethod_food_icecream"));
        EXPECT_EQ(text("weightValue"), QStringLiteral("68.5kg"));
        EXPECT_EQ(text("weightDifference"), QStringLiteral("0.5"));
        EXPECT_TRUE(text("weightSentence").endsWith(QStringLiteral("少")));
        EXPECT_EQ(text("intakeSum"), QStringLiteral(" 1500 kcal"));
        TestUi::saveScreenshot(window.get(), height == 568 ? "plan_day_view" : "plan_day_view_480");
    }
}

TEST_F(PlanDayViewScreenTest, OverEatingTurnsTheIntakeSideRed)
{
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        openDay(1800, 300, 800, 1300, 100, QStringLiteral("2026-12-12"), height);
        EXPECT_EQ(text("intakeNumber"), QStringLiteral("300"));
        EXPECT_EQ(text("intakeCaption"), QStringLiteral("摄入热量超标"));
        EXPECT_EQ(TestUi::findWidget(page, "intakeCaption")->geometry(), QRect(20, 150, 100, 20));
        EXPECT_EQ(TestUi::find<QLabel>(page, "intakeNumber")->palette().color(QPalette::WindowText), QColor(236, 35, 36));
        EXPECT_DOUBLE_EQ(page->intakeRing()->progress(), 1500.0 / 1800);
        EXPECT_EQ(page->intakeRing()->trackTintColor(), QColor(236, 35, 36));
        EXPECT_TRUE(shown("surplusText"));
        EXPECT_EQ(text("surplusText"), QStringLiteral("多出来的500卡相当于0.07kg脂肪哦！"));
        EXPECT_EQ(TestUi::findWidget(page, "dayBadge")->property("imageName").toString(),
                  QStringLiteral("fitnessMethod_planFinished.png"));
        EXPECT_EQ(text("foodEquivalentText"), QStringLiteral("≈2×"));
        TestUi::saveScreenshot(window.get(), height == 568 ? "plan_day_view_over" : "plan_day_view_over_480");
    }
    // Eating double the allowance and more leaves the whole ring red.
    openDay(1800, 300, 1700, 2000, 100);
    EXPECT_EQ(page->intakeRing()->progress(), 0);
    EXPECT_EQ(page->intakeRing()->tintColor(), QColor(236, 35, 36));
}

TEST_F(PlanDayViewScreenTest, EdgesOfTheSurplusAndTheBadge)
{
    struct Case { int breakfast; bool surplusShown; const char* date; const char* badge; };
    const Case cases[] = {
        {1500, false, "2026-12-12", "fitnessMethod_plansToComplete.png"},
        {1501, true, "2026-12-12", "fitnessMethod_planFinished.png"},
        {1501, true, "2026-12-14", "fitnessMethod_inThePlanned.png"},
        {0, false, "2026-12-12", "fitnessMethod_notInThePlanned.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.breakfast);
        // Lunch 400 on top: 1900 or 1901 eaten against 1800 with the 300 burned as planned.
        openDay(1800, 300, c.breakfast, c.breakfast ? 400 : 0, c.breakfast ? 300 : 0, QString::fromLatin1(c.date));
        EXPECT_EQ(shown("surplusText"), c.surplusShown);
        EXPECT_EQ(TestUi::findWidget(page, "dayBadge")->property("imageName").toString(), QString::fromLatin1(c.badge));
    }
    EXPECT_EQ(text("foodEquivalentText"), QStringLiteral("≈3×"));
    openDay(1800, 300, 1501, 400, 300);
    EXPECT_EQ(text("surplusText"), QStringLiteral("多出来的101卡相当于0.01kg脂肪哦！"));
    openDay(0, 0, 0, 0, 0, QStringLiteral("2026-12-12"), 568, {});
    EXPECT_EQ(text("weightValue"), QStringLiteral("0 kg"));
    EXPECT_EQ(page->intakeRing()->progress(), 0);
}

TEST_F(PlanDayViewScreenTest, KilojoulesForTheEyeKilocaloriesForTheFood)
{
    UserDefaults::standard().setObject(QStringLiteral("kj"), QStringLiteral("heatQuantityUnit"));
    openDay(1000, 300, 0, 0, 0);
    EXPECT_EQ(text("intakeNumber"), QStringLiteral("4185"));
    EXPECT_EQ(text("eatenValue"), QStringLiteral("0 kj"));
    EXPECT_EQ(text("foodEquivalentText"), QStringLiteral("≈2×"));
    EXPECT_EQ(TestUi::findWidget(page, "foodEquivalentImage")->property("imageName").toString(),
              QStringLiteral("fitnessMethod_food_cake"));
}

TEST_F(PlanDayViewScreenTest, ARowOpensItsAdviceAndTheNextTapMovesIt)
{
    openDay(1800, 300, 500, 1000, 100);
    TestUi::tap(TestUi::findWidget(page, QStringLiteral("planItem_早餐")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return TestUi::findWidget(page, "adviceText"); }));
    EXPECT_EQ(page->openItem(), QStringLiteral("早餐"));
    EXPECT_GT(page->scrollView()->contentSize().height(), 770);
    TestUi::settle();
    TestUi::tap(TestUi::findWidget(page, QStringLiteral("planItem_午餐")));
    TestUi::settle();
    EXPECT_EQ(page->openItem(), QStringLiteral("午餐"));
    EXPECT_TRUE(TestUi::text(TestUi::findWidget(page, "adviceText")).startsWith(QStringLiteral("一杯牛奶")));
    TestUi::saveScreenshot(window.get(), "plan_day_view_advice");
    TestUi::tap(TestUi::findWidget(page, QStringLiteral("planItem_午餐")));
    TestUi::settle();
    EXPECT_EQ(page->openItem(), QString());
    EXPECT_EQ(page->scrollView()->contentSize().height(), 770);
}

TEST_F(PlanDayViewScreenTest, BackFollowsHowThePageWasOpened)
{
    // Through the calendar (type 2): back to the calendar, past the pages between.
    ScreenProfile::setHeight(568);
    openDay(1800, 300, 500, 1000, 100);
    ViewController* calendar = Destinations::planPage.make(QStringLiteral("FitnessMethodCalendarViewController"),
                                                           {{"planStartDateStr", "2026-12-06"}});
    navigation->pushViewController(calendar, false);
    navigation->pushViewController(Destinations::planPage.make(QStringLiteral("FitnessMethodChooseDataViewController"), {}), false);
    auto* day = Destinations::planPage.make(QStringLiteral("ShowDataFitnessMethodViewController"),
                                            {{"dateStr", "2026-12-15"}, {"fromControllerType", 2}});
    navigation->pushViewController(day, false);
    ASSERT_TRUE(waitForTop(QStringLiteral("ShowDataFitnessMethodViewController")));
    tapBack();
    ASSERT_TRUE(waitForTop(QStringLiteral("FitnessMethodCalendarViewController")));

    // From a push message: back to the root, the mark cleared.
    AppContext::setIsFrom21PushMessage(true);
    openDay(1800, 300, 500, 1000, 100);
    tapBack();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack().size() == 1; }));
    EXPECT_FALSE(AppContext::isFrom21PushMessage());
}

} // namespace
