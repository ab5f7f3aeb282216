#include "DiaryFixture.h"

#include "ui/CalorieEntryPanel.h"
#include "ui/CalorieValueTableViewCell.h"
#include "diet/diary/DiaryCalendarView.h"
#include "diet/diary/DiaryKindList.h"
#include "diet/diary/DietAndSportsMainViewController.h"
#include "diet/library/DietAndSportsAddOrDeleteViewController.h"
#include "diet/library/DietAndSportsCategoryViewController.h"
#include "diet/rules/DiaryDay.h"
#include "diet/rules/DiaryKinds.h"
#include "diet/rules/DiaryMonth.h"
#include "diet/rules/LoadedDiaryDays.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/FillBarView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/MonthCalendarView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TextField.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/DietDiaryOpener.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QMetaObject>
#include <QScroller>
#include <QTest>

namespace {

QVariantMap quick(const char* name, int calorie, int dataId)
{
    return {{"name", QString::fromUtf8(name)}, {"calorie", QString::number(calorie)}, {"food_id", "0"},
            {"data_id", QString::number(dataId)}};
}

QVariantList mealLists(const QVariantList& breakfast)
{
    QVariantList foods{QVariant(breakfast)};
    for (int kind = 1; kind < 8; ++kind)
        foods.append(QVariant(QVariantList()));
    return foods;
}

class DiaryScreenTest : public DiaryFixture
{
protected:
    DietAndSportsMainViewController* diary() const { return qobject_cast<DietAndSportsMainViewController*>(top()); }

    QString text(const char* name) const { return TestUi::text(TestUi::findWidget(window.get(), QLatin1String(name))); }

    bool tapNamed(const char* name)
    {
        const bool tapped = TestUi::tap(TestUi::findWidget(window.get(), QLatin1String(name)));
        TestUi::settle();
        return tapped;
    }

    bool idle()
    {
        return QTest::qWaitFor([this] { return diary() && !diary()->isBusy(); }, 5000);
    }

    // The finger drags the day up to "鼓励一下" at the bottom.
    bool tapEncourage()
    {
        auto* scroll = TestUi::find<ScrollView>(window.get(), "backScrollView");
        if (!scroll)
            return false;
        scroll->setContentOffset(QPointF(0, scroll->contentView()->height() - scroll->height()));
        TestUi::settle();
        return tapNamed("encourageButton");
    }

    // The server answers a day before ("direction" "0") or after ("1") the date asked for.
    void answerNeighbours()
    {
        server.on("PUT", path("day_start.json"), [](const RecordedRequest& request) {
            const QDate date = QDate::fromString(request.field("current_date"), "yyyy-MM-dd");
            const int step = request.field("direction") == "0" ? -1 : request.field("direction") == "1" ? 1 : 0;
            return ScriptedReply::envelope(20000, dayReply(date.addDays(step).toString("yyyy-MM-dd"), 1500, 300));
        });
    }

    TableViewCell* panelRow(int row)
    {
        TableView* table = diary()->kindList()->recordTable();
        return table ? table->cellForRow({0, row}) : nullptr;
    }

    CalorieEntryPanel* openQuickRecord(int row)
    {
        EXPECT_TRUE(tapNamed("kindRow_0"));
        EXPECT_TRUE(TestUi::tap(panelRow(row + 1)));
        TestUi::settle();
        return diary()->quickAddPanel();
    }
};

} // namespace

TEST_F(DiaryScreenTest, OnlyTheOwnerOnlineOpensTheDiaryAndOneTapAtATime)
{
    struct Case
    {
        bool visitor;
        const char* usertype;
        bool inFlight;
        bool reachable;
        const char* alert;
    };
    const Case cases[] = {{false, "1", false, true, "主用户才有饮食与运动功能哦！"},
                          {true, "0", false, true, "主用户才有饮食与运动功能哦！"},
                          {false, "0", true, true, ""},
                          {false, "0", false, false, "请保持网络畅通！"}};
    open();
    for (const Case& c : cases) {
        Reachability::shared()->setForced(c.reachable);
        bool began = false;
        DietDiaryOpener::open(root, {c.visitor, QString::fromLatin1(c.usertype), c.inFlight, [&] { began = true; }, {}});
        EXPECT_EQ(takeAlert(), QString::fromUtf8(c.alert)) << c.usertype << c.visitor;
        EXPECT_FALSE(began);
    }
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(top(), root.data());
}

TEST_F(DiaryScreenTest, OpenerFetchesTodayAndRemembersTheDay)
{
    QVariantMap reply = dayReply("2015-06-10", 1500, 200, 0);
    reply.insert("weight", 60.84);  // and no "foods" at all
    server.on("PUT", path("day_start.json"), ScriptedReply::envelope(20000, reply));
    open();
    int ended = 0;
    DietDiaryOpener::open(root, {false, "0", false, {}, [&] { ++ended; }});
    ASSERT_TRUE(QTest::qWaitFor([this] { return diary() != nullptr; }, 5000));
    EXPECT_EQ(ended, 1);
    const RecordedRequest request = lastRequestTo("day_start.json");
    EXPECT_EQ(request.field("current_date"), "2015-06-10");
    EXPECT_FALSE(request.hasField("direction"));
    EXPECT_EQ(UserDefaults::standard().stringForKey("kDietAndSportsCurrentDayWeight"), "60.840000");
    EXPECT_EQ(UserDefaults::standard().stringForKey("dietAndSportsCurrentRecordId"), "510");
    const QVariantMap day = diary()->loadedDays().shown();
    EXPECT_EQ(day.value("weight"), "60.8");
    EXPECT_EQ(text("dayLabel"), "今天");
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ(text(QStringLiteral("kindTotal_%1").arg(kind).toLatin1().constData()), "0 kcal") << kind;
}

TEST_F(DiaryScreenTest, PagingBackAndForthAsksOnlyForDaysNotLoaded)
{
    answerNeighbours();
    pushDiary(dayReply("2015-06-10"));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(tapNamed("lastDayButton"));
        ASSERT_TRUE(idle());
    }
    EXPECT_EQ(text("dayLabel"), "2015-06-08");
    EXPECT_EQ(UserDefaults::standard().stringForKey("kDietAndSportsCurrentDayWeight"), "60.000000");
    UserDefaults::standard().setObject("", "kDietAndSportsCurrentDayWeight");
    ASSERT_TRUE(tapNamed("nextDayButton"));
    // A day shown again from memory tells its weight in the same form.
    EXPECT_EQ(UserDefaults::standard().stringForKey("kDietAndSportsCurrentDayWeight"), "60.000000");
    ASSERT_TRUE(tapNamed("nextDayButton"));
    EXPECT_EQ(text("dayLabel"), "今天");
    ASSERT_TRUE(tapNamed("nextDayButton"));  // today is the limit
    ASSERT_EQ(requestsTo("day_start.json"), 2);
    for (const RecordedRequest& request : server.requests())
        EXPECT_EQ(request.field("direction"), "0");
    EXPECT_EQ(diary()->loadedDays().days().size(), 3);
    EXPECT_EQ(UserDefaults::standard().stringForKey("dietAndSportsCurrentRecordId"), "510");
}

TEST_F(DiaryScreenTest, ADiaryShownAgainNamesItsDayForTheLibraryAgain)
{
    answerNeighbours();
    ViewController* kept = pushDiary(dayReply("2015-06-10"));
    ASSERT_TRUE(tapNamed("lastDayButton"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(UserDefaults::standard().stringForKey("dietAndSportsCurrentRecordId"), "509");
    // A diary opened meanwhile over it (in another tab on the phone) named its own day; the
    // person comes back to this one with the back button.
    auto* over = new QuenvarBaseViewController;
    over->setTitle(QStringLiteral("饮食与运动"));
    over->navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), over, [over] { over->navigationController()->popViewController(true); }));
    kept->navigationController()->pushViewController(over, false);
    TestUi::settle();
    UserDefaults::standard().setObject("510", "dietAndSportsCurrentRecordId");
    ASSERT_TRUE(TestUi::tap(over->navigationItem()->leftBarButtonItem()->customView()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == kept; }, 5000));
    EXPECT_EQ(UserDefaults::standard().stringForKey("dietAndSportsCurrentRecordId"), "509")
        << "a manual record added now goes to the day shown";
}

TEST_F(DiaryScreenTest, PagingStopsAtTheFirstDiaryDayAndOfflineKeepsTheDay)
{
    answerNeighbours();
    pushDiary(dayReply("2015-06-10"), "2015-06-09");
    Reachability::shared()->setForced(false);
    ASSERT_TRUE(tapNamed("lastDayButton"));
    EXPECT_EQ(takeAlert(), "请保持网络畅通！");
    EXPECT_EQ(text("dayLabel"), "今天");
    Reachability::shared()->setForced(true);
    ASSERT_TRUE(tapNamed("lastDayButton"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(text("dayLabel"), "2015-06-09");
    ASSERT_TRUE(tapNamed("lastDayButton"));
    EXPECT_EQ(requestsTo("day_start.json"), 1);
    EXPECT_EQ(text("dayLabel"), "2015-06-09");
}

TEST_F(DiaryScreenTest, SummaryAndTotalsReadInKilojoules)
{
    UserDefaults::standard().setObject("kj", "heatQuantityUnit");
    const QVariantList breakfast{quick("糖", 1, 1), quick("盐", 1, 2)};
    QVariantMap reply = dayReply("2015-06-10", 102, 2, 0, mealLists(breakfast));
    pushDiary(reply);
    EXPECT_EQ(text("markerNumber"), "418");               // 100 kcal
    EXPECT_EQ(text("foodLine"), "可摄入热量≈5×");            // counted from kcal
    EXPECT_EQ(text("kindTotal_0"), "8 kj");                // 2 x 4.185 rounded once
    ASSERT_TRUE(tapNamed("kindRow_0"));
    auto* row = qobject_cast<CalorieValueTableViewCell*>(panelRow(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->calorieValueLabel()->text(), "4");
}

TEST_F(DiaryScreenTest, TheBalanceBarFillsItsShareOfTheTrackToTheFractionOfAPoint)
{
    // Fill p × 240 with p = (R + B) / (2 × B); the marker's centre on the fill's right end.
    const struct {
        int basic;
        int intake;
        qreal fill;
        int markerX;  // centre − 31.5, to the nearest point
    } cases[] = {{2000, 1499, 150.06, 159}, {2000, 2000, 120.0, 129}, {1500, 0, 240.0, 249},
                 {1500, 3000, 0.0, 9},      {3000, 1001, 199.96, 208}};
    for (const auto& c : cases) {
        ViewController* diary = pushDiary(dayReply("2015-06-10", c.basic, c.intake, 0));
        auto* fill = qobject_cast<FillBarView*>(TestUi::findWidget(diary, "balanceFill"));
        ASSERT_NE(fill, nullptr);
        EXPECT_NEAR(fill->fillWidth(), c.fill, 1e-9) << c.basic << " " << c.intake;
        EXPECT_EQ(fill->geometry(), QRect(40, 70, 240, 10));
        EXPECT_EQ(TestUi::findWidget(diary, "balanceMarker")->x(), c.markerX) << c.basic << " " << c.intake;
    }
}

TEST_F(DiaryScreenTest, FractionalCaloriesCountTheirWholePart)
{
    const QVariantList breakfast{QVariantMap{{"name", "粥"}, {"calorie", "120.7"}, {"food_id", "9"},
                                             {"intake_value", "150"}, {"data_id", "3"}}};
    pushDiary(dayReply("2015-06-10", 1500, 120, 0, mealLists(breakfast)));
    EXPECT_EQ(text("kindTotal_0"), "120 kcal");
    ASSERT_TRUE(tapNamed("kindRow_0"));
    auto* row = qobject_cast<CalorieValueTableViewCell*>(panelRow(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->dietOrSportNameLabel()->text(), "粥 (150g)");
    EXPECT_EQ(row->calorieValueLabel()->text(), "120");
    ASSERT_TRUE(TestUi::tap(row));
    TestUi::settle();
    // A library record opens the record page on itself.
    auto* page = qobject_cast<DietAndSportsAddOrDeleteViewController*>(top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->fromType(), 1);
    EXPECT_EQ(page->oneRecordDic().value("name"), "粥");
}

TEST_F(DiaryScreenTest, RecordPageCallbacksCorrectTheDayAndReopenTheKind)
{
    pushDiary(dayReply("2015-06-10", 1500, 1200, 0));
    DietAndSportsMainViewController* page = diary();
    QMetaObject::invokeMethod(page, "addDiet", Q_ARG(QVariantMap, (QVariantMap{{"name", "牛排"}, {"calorie", "350"},
                                                                                 {"food_id", "17"}, {"data_id", "9"}})),
                              Q_ARG(int, 4));
    TestUi::settle();
    EXPECT_EQ(page->loadedDays().shown().value("total_intake_calorie"), "1550");
    EXPECT_EQ(UserDefaults::standard().stringForKey("dietAndSportsCurrentSelectedType"), "5");
    EXPECT_TRUE(page->kindList()->isPanelOpen());
    EXPECT_EQ(page->kindList()->currentKind(), 4);
    EXPECT_EQ(text("kindTotal_4"), "350 kcal");

    QMetaObject::invokeMethod(page, "addSport", Q_ARG(QVariantMap, (QVariantMap{{"name", "跑步"}, {"calorie", "200"},
                                                                                  {"sport_id", "4"}, {"data_id", "10"}})),
                              Q_ARG(int, 0));
    TestUi::settle();
    EXPECT_EQ(page->kindList()->currentKind(), 6);
    EXPECT_EQ(UserDefaults::standard().stringForKey("dietAndSportsCurrentSelectedType"), "7");
    EXPECT_EQ(page->loadedDays().shown().value("total_consume_calorie"), "200");

    QMetaObject::invokeMethod(page, "collectionFoodWithFoodId", Q_ARG(int, 17), Q_ARG(int, 0));
    EXPECT_EQ(DiaryDay::records(page->loadedDays().shown(), 4).first().toMap().value("collect_flag"), "1");
    EXPECT_EQ(DiaryDay::records(page->loadedDays().shown(), 6).first().toMap().value("collect_flag"), QVariant());
}

TEST_F(DiaryScreenTest, QuickRecordPanelLinksItsEnergyFields)
{
    pushDiary(dayReply("2015-06-10", 1500, 100, 0, mealLists({quick("馒头", 100, 41)})));
    CalorieEntryPanel* panel = openQuickRecord(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->energyField()->text(), "100");
    EXPECT_EQ(panel->kilojouleField()->text(), "418");
    panel->energyField()->clear();
    TestUi::type(panel->energyField(), "12345");
    EXPECT_EQ(takeAlert(), "输入热量值不能超过1万！");
    EXPECT_EQ(panel->energyField()->text(), "1234");
    EXPECT_EQ(panel->kilojouleField()->text(), "5164");
    panel->kilojouleField()->clear();
    TestUi::type(panel->kilojouleField(), "419");
    EXPECT_EQ(panel->energyField()->text(), "100");
}

TEST_F(DiaryScreenTest, QuickRecordPanelRefusesEmptyAndZeroAndSendsWholeCalories)
{
    server.on("PUT", path("update_food.json"), ScriptedReply::envelope(20000, QVariantMap()));
    pushDiary(dayReply("2015-06-10", 1500, 100, 0, mealLists({quick("馒头", 100, 41)})));
    CalorieEntryPanel* panel = openQuickRecord(0);
    ASSERT_NE(panel, nullptr);
    const struct
    {
        const char* typed;
        const char* alert;
    } refusals[] = {{"", "请输入热量值！"}, {"0", "热量值不能为0！"}, {"abc", "热量值不能为0！"}};
    for (const auto& r : refusals) {
        panel->energyField()->setText(QString::fromLatin1(r.typed));
        ASSERT_TRUE(TestUi::tap(TestUi::findWidget(panel, "confirmButton")));
        EXPECT_EQ(takeAlert(), QString::fromUtf8(r.alert)) << r.typed;
    }
    EXPECT_EQ(requestsTo("update_food.json"), 0);
    panel->energyField()->setText("12.7");
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(panel, "confirmButton")));
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastRequestTo("update_food.json").field("calorie"), "12");
    EXPECT_EQ(lastRequestTo("update_food.json").field("data_id"), "41");
    EXPECT_EQ(diary()->loadedDays().shown().value("total_intake_calorie"), "12");
    EXPECT_EQ(diary()->quickAddPanel(), nullptr);
    EXPECT_TRUE(diary()->kindList()->isPanelOpen());
}

TEST_F(DiaryScreenTest, QuickChangeReplyActsOnTheRecordItWasSentFor)
{
    server.on("PUT", path("update_food.json"), ScriptedReply::envelope(20000, QVariantMap()).after(400));
    pushDiary(dayReply("2015-06-10", 1500, 180, 0, mealLists({quick("馒头", 100, 41), quick("鸡蛋", 80, 42)})));
    CalorieEntryPanel* first = openQuickRecord(0);
    ASSERT_NE(first, nullptr);
    first->energyField()->setText("150");
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(first, "confirmButton")));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(first, "cancelButton")));  // the user gives up waiting
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(panelRow(2)));
    TestUi::settle();
    QPointer<CalorieEntryPanel> second = diary()->quickAddPanel();
    ASSERT_TRUE(second);
    ASSERT_TRUE(idle());
    const QVariantList breakfast = DiaryDay::records(diary()->loadedDays().shown(), 0);
    EXPECT_EQ(breakfast.at(0).toMap().value("calorie"), "150");
    EXPECT_EQ(breakfast.at(1).toMap().value("calorie"), "80");
    EXPECT_EQ(diary()->loadedDays().shown().value("total_intake_calorie"), "230");

    // The panel of the second record, if still open, changes that record: it never adds one.
    if (second) {
        second->energyField()->setText("90");
        ASSERT_TRUE(TestUi::tap(TestUi::findWidget(second, "confirmButton")));
        ASSERT_TRUE(idle());
        EXPECT_EQ(lastRequestTo("update_food.json").field("data_id"), "42");
    }
    EXPECT_EQ(requestsTo("add_food.json"), 0);
}

TEST_F(DiaryScreenTest, QuickDeleteTakesTheRecordAndItsCalories)
{
    server.on("PUT", path("delete_food.json"), ScriptedReply::envelope(20000, QVariantMap()));
    pushDiary(dayReply("2015-06-10", 1500, 180, 0, mealLists({quick("馒头", 100, 41), quick("鸡蛋", 80, 42)})));
    CalorieEntryPanel* panel = openQuickRecord(1);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(panel, "deleteButton")));
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastRequestTo("delete_food.json").field("data_id"), "42");
    EXPECT_EQ(diary()->loadedDays().shown().value("total_intake_calorie"), "100");
    EXPECT_EQ(DiaryDay::records(diary()->loadedDays().shown(), 0).size(), 1);
}

TEST_F(DiaryScreenTest, CalendarAsksOncePerMonthAndJumpsToACheckedDay)
{
    server.on("PUT", path("calendar.json"), [](const RecordedRequest& request) {
        const QString month = request.field("current_month");
        return ScriptedReply::envelope(
            20000, QVariantMap{{"current_month", month},
                               {"month_datas", QVariantList{QVariantMap{{"current_date", month + "-03"},
                                                                        {"basic_calorie", "1500"},
                                                                        {"total_intake_calorie", "1600"},
                                                                        {"total_consume_calorie", "0"}}}}});
    });
    answerNeighbours();
    pushDiary(dayReply("2015-06-10"), "2015-04-20");
    ASSERT_TRUE(tapNamed("listAndCalendarButton"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return diary()->isCalendarShown(); }, 5000));
    EXPECT_EQ(lastRequestTo("calendar.json").field("current_month"), "2015-06");
    EXPECT_EQ(text("calendarMonthLabel"), "2015年6月");
    auto* grid = TestUi::find<MonthCalendarView>(window.get(), "calendarGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->selectedDate(), QDate(2015, 6, 10));
    EXPECT_EQ(text("noRecordLabel"), "该天没有记录");
    auto* check = TestUi::find<Button>(window.get(), "checkRecordButton");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->titleColor(), QColor(Qt::black));  // grey: nothing to check
    ASSERT_TRUE(TestUi::tap(check));
    EXPECT_EQ(requestsTo("day_start.json"), 0);

    Reachability::shared()->setForced(false);
    ASSERT_TRUE(tapNamed("lastMonthButton"));
    EXPECT_EQ(takeAlert(), "请保持网络畅通！");
    EXPECT_EQ(text("calendarMonthLabel"), "2015年6月");  // offline: the shown month stays
    Reachability::shared()->setForced(true);
    ASSERT_TRUE(tapNamed("lastMonthButton"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(text("calendarMonthLabel"), "2015年5月");
    ASSERT_TRUE(tapNamed("nextMonthButton"));
    ASSERT_TRUE(tapNamed("lastMonthButton"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(requestsTo("calendar.json"), 2);
    EXPECT_EQ(grid->selectedDate(), QDate(2015, 5, 1));
    EXPECT_FALSE(grid->markImageOn(QDate(2015, 5, 3)).isNull());

    ASSERT_TRUE(TestUi::tap(grid->dayCell(3)));
    TestUi::settle();
    EXPECT_EQ(text("calendarVerdict"), "摄入热量过多了！");
    ASSERT_TRUE(tapNamed("checkRecordButton"));
    ASSERT_TRUE(idle());
    EXPECT_FALSE(diary()->isCalendarShown());
    EXPECT_EQ(lastRequestTo("day_start.json").field("current_date"), "2015-05-03");
    EXPECT_FALSE(lastRequestTo("day_start.json").hasField("direction"));
    EXPECT_EQ(text("dayLabel"), "2015-05-03");
    EXPECT_EQ(diary()->loadedDays().days().size(), 1);
}

TEST_F(DiaryScreenTest, TheCalendarScrollsOnTheSmallScreenForFiveAndSixRowsOnly)
{
    const struct {
        int height;
        QDate month;  // 4, 5 or 6 rows, weeks from Sunday
        int rows;
        int buttonTop;  // the least top; a grid pushed down by the weekday row moves it lower
        int contentHeight;
    } cases[] = {
        {480, QDate(2015, 2, 1), 4, 370, 0},   {480, QDate(2015, 3, 1), 5, 410, 460},
        {480, QDate(2015, 8, 1), 6, 450, 500}, {568, QDate(2015, 2, 1), 4, 414, 0},
        {568, QDate(2015, 3, 1), 5, 429, 0},   {568, QDate(2015, 8, 1), 6, 449, 0},
    };
    for (const auto& c : cases) {
        ScreenProfile::setHeight(c.height);
        const DiaryMonth month(c.month, {});
        ASSERT_EQ(month.rowCount(), c.rows) << c.month.toString().toStdString();
        DiaryCalendarView calendar;
        calendar.setGeometry(0, 0, 320, c.height - 64);
        calendar.showMonth(month, true, false, c.month);
        auto* check = TestUi::find<Button>(&calendar, "checkRecordButton");
        ASSERT_NE(check, nullptr);
        EXPECT_GE(check->y(), c.buttonTop) << c.height << " " << c.rows;
        EXPECT_LE(check->y(), c.buttonTop + 6) << c.height << " " << c.rows;
        EXPECT_EQ(calendar.contentSize().height(), c.contentHeight) << c.height << " " << c.rows;
        EXPECT_LE(check->geometry().bottom(), std::max(c.contentHeight, c.height - 64)) << "within reach";
    }
    ScreenProfile::setHeight(568);
}

TEST_F(DiaryScreenTest, EncouragementOpensOnTodayOnly)
{
    answerNeighbours();
    pushDiary(dayReply("2015-06-10", 2000, 2101, 0));
    ASSERT_TRUE(tapEncourage());
    ASSERT_EQ(top()->objectName(), "DietAndSportsEncourageViewController");
    EXPECT_EQ(text("encourageText"), "您多摄入的101kcal可能会给您增加14g脂肪，如果您每天保持的话。");
    EXPECT_EQ(text("projectedWeight"), "61.0kg");
    for (int height : {568, 480}) {
        if (height == 480) {
            window.reset();
            open(480);
            pushDiary(dayReply("2015-06-10", 2000, 2101, 0));
            ASSERT_TRUE(tapEncourage());
        }
        shot(QStringLiteral("diet_diary_encouragement_%1").arg(height));
    }
    navigation->popViewController(false);
    TestUi::settle();
    ASSERT_TRUE(tapNamed("lastDayButton"));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(tapEncourage());
    EXPECT_EQ(top()->objectName(), "DietAndSportsMainViewController");
}

TEST_F(DiaryScreenTest, PicturesOfTheQuickAddPanelAndTheCalendar)
{
    server.on("PUT", path("calendar.json"),
              ScriptedReply::envelope(20000, QVariantMap{{"current_month", "2015-06"},
                                                         {"month_datas", QVariantList{QVariantMap{{"current_date", "2015-06-03"},
                                                                                                  {"basic_calorie", "1500"},
                                                                                                  {"total_intake_calorie", "1600"}},
                                                                                      QVariantMap{{"current_date", "2015-06-10"},
                                                                                                  {"basic_calorie", "1500"},
                                                                                                  {"total_intake_calorie", "900"}}}}}));
    for (int height : {568, 480}) {
        window.reset();
        open(height);
        pushDiary(dayReply("2015-06-10", 1500, 900, 0, mealLists({quick("馒头", 100, 41)})));
        CalorieEntryPanel* panel = openQuickRecord(0);
        ASSERT_NE(panel, nullptr);
        shot(QStringLiteral("diet_quick_add_%1").arg(height));
        ASSERT_TRUE(TestUi::tap(TestUi::findWidget(panel, "cancelButton")));
        TestUi::settle();
        ASSERT_TRUE(tapNamed("listAndCalendarButton"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return diary()->isCalendarShown(); }, 5000));
        TestUi::settle();
        EXPECT_EQ(text("calendarVerdict"), "摄入热量还在安全范围！");
        EXPECT_EQ(text("calendarValue"), "600");
        shot(QStringLiteral("diet_diary_calendar_%1").arg(height));
    }
}

TEST_F(DiaryScreenTest, QuickRecordInKilojoulesMirrorsAndSendsKilocalories)
{
    UserDefaults::standard().setObject("kj", "heatQuantityUnit");
    server.on("PUT", path("update_food.json"), ScriptedReply::envelope(20000, QVariantMap()));
    pushDiary(dayReply("2015-06-10", 1500, 100, 0, mealLists({quick("馒头", 100, 41)})));
    CalorieEntryPanel* panel = openQuickRecord(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->energyField()->text(), "418");
    EXPECT_EQ(panel->kilojouleField()->text(), "418");
    EXPECT_EQ(TestUi::text(TestUi::findWidget(panel, "energyUnitLabel")), "kj");
    panel->energyField()->clear();
    TestUi::type(panel->energyField(), "837");
    EXPECT_EQ(panel->kilojouleField()->text(), "837");  // the same kilojoules, not multiplied again
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(panel, "confirmButton")));
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastRequestTo("update_food.json").field("calorie"), "200");
}

TEST_F(DiaryScreenTest, ServerTextsShowOnlyWithoutLatinLetters)
{
    pushDiary(dayReply("2015-06-10"));
    const struct
    {
        const char* message;
        const char* shown;
    } cases[] = {{"日期有误！", "日期有误！"}, {"Internal error", "亲，网络不给力哦！"}, {"错误code", "亲，网络不给力哦！"}};
    for (const auto& c : cases) {
        server.on("PUT", path("day_start.json"), ScriptedReply::envelope(50000, QVariant(), QString::fromUtf8(c.message)));
        ASSERT_TRUE(tapNamed("lastDayButton"));
        ASSERT_TRUE(idle());
        EXPECT_EQ(takeAlert(), QString::fromUtf8(c.shown)) << c.message;
        EXPECT_EQ(text("dayLabel"), "今天");  // the shown day stays
        EXPECT_EQ(diary()->loadedDays().index(), 0);
    }
}

TEST_F(DiaryScreenTest, AReplyWithoutADayIsAFailureAndKeepsTheShownDay)
{
    pushDiary(dayReply("2015-06-10"));
    const struct
    {
        const char* why;
        QVariant data;
    } cases[] = {{"a list", QVariantList{dayReply("2015-06-09")}}, {"a text", QStringLiteral("2015-06-09")}};
    for (const auto& c : cases) {
        server.on("PUT", path("day_start.json"), ScriptedReply::envelope(20000, c.data));
        ASSERT_TRUE(tapNamed("lastDayButton")) << c.why;
        ASSERT_TRUE(idle()) << c.why;
        EXPECT_EQ(takeAlert(), "亲，网络不给力哦！") << c.why;
        EXPECT_EQ(text("dayLabel"), "今天") << c.why;
        EXPECT_EQ(diary()->loadedDays().days().size(), 1) << c.why << ": no empty day joins the loaded ones";
    }
    // The page is free again: the next good reply pages back.
    answerNeighbours();
    ASSERT_TRUE(tapNamed("lastDayButton"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(text("dayLabel"), "2015-06-09");
}

TEST_F(DiaryScreenTest, KindRowsOpenRetargetAndCloseTheRecordPanel)
{
    pushDiary(dayReply("2015-06-10", 1500, 100, 0, mealLists({quick("馒头", 100, 41)})));
    DiaryKindList* kinds = diary()->kindList();
    QWidget* breakfast = TestUi::findWidget(window.get(), "kindRow_0");
    QWidget* aerobic = TestUi::findWidget(window.get(), "kindRow_6");
    ASSERT_TRUE(breakfast && aerobic);
    Finger::tapAt(breakfast, QPoint(40, 20));  // left of where the panel comes in
    TestUi::settle();
    ASSERT_TRUE(kinds->isPanelOpen());
    EXPECT_EQ(UserDefaults::standard().stringForKey("dietAndSportsCurrentSelectedType"), "1");
    EXPECT_EQ(kinds->recordTable()->numberOfRows(0), 3);  // library row, the record, "手动添加"

    auto* scroll = TestUi::find<ScrollView>(window.get(), "backScrollView");
    scroll->setContentOffset(QPointF(0, 200));
    TestUi::settle();
    Finger::tapAt(aerobic, QPoint(40, 20));
    TestUi::settle();
    ASSERT_TRUE(kinds->isPanelOpen());  // another kind: the panel stays and lists it
    EXPECT_EQ(kinds->currentKind(), 6);
    EXPECT_EQ(kinds->recordTable()->numberOfRows(0), 2);
    EXPECT_EQ(TestUi::findWidget(window.get(), "dismissTableViewButton")->y(), 294);
    EXPECT_EQ(UserDefaults::standard().stringForKey("dietAndSportsCurrentSelectedType"), "7");
    Finger::tapAt(aerobic, QPoint(40, 20));  // the same kind again closes it
    TestUi::settle();
    EXPECT_FALSE(kinds->isPanelOpen());

    Finger::tapAt(aerobic, QPoint(40, 20));
    TestUi::settle();
    ASSERT_TRUE(kinds->isPanelOpen());
    Finger::drag(aerobic, QPoint(20, 20), QPoint(200, 22));  // a rightward swipe
    TestUi::settle();
    EXPECT_FALSE(kinds->isPanelOpen());
}

// A sideways swipe that starts on a kind's row is never a tap on it: it opens no panel, and with
// a panel open a rightward one closes it where a tap on another kind would have retargeted it.
TEST_F(DiaryScreenTest, ASwipeOnAKindRowIsNoTap)
{
    pushDiary(dayReply("2015-06-10", 1500, 100, 0, mealLists({quick("馒头", 100, 41)})));
    DiaryKindList* kinds = diary()->kindList();
    struct Case {
        const char* what;
        int openKind;  // -1: no panel
        QPoint from, to;
        bool openAfter;
    };
    const Case cases[] = {
        {"rightward, no panel", -1, QPoint(60, 20), QPoint(240, 22), false},
        {"leftward, no panel", -1, QPoint(110, 20), QPoint(10, 22), false},
        {"rightward, panel open on another kind", 6, QPoint(60, 20), QPoint(240, 22), false},
        {"leftward, panel open on another kind", 6, QPoint(110, 20), QPoint(10, 22), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (kinds->isPanelOpen()) {
            kinds->closePanel();
            TestUi::settle();
        }
        if (c.openKind >= 0) {
            kinds->openPanel(c.openKind, false);
            TestUi::settle();
        }
        auto* breakfast = TestUi::find<Button>(window.get(), "kindButton_0");
        ASSERT_TRUE(breakfast);
        Finger::drag(breakfast, c.from, c.to);
        TestUi::settle();
        EXPECT_EQ(kinds->isPanelOpen(), c.openAfter);
        if (c.openAfter)
            EXPECT_EQ(kinds->currentKind(), c.openKind);
        EXPECT_FALSE(breakfast->isDown()) << "the row does not stay pressed";
    }
}

// A day built again while the diary is on screen (after a quick change) shows every kind's row
// and what is in it, not the section headers alone; the rows still open the panel.
TEST_F(DiaryScreenTest, RowsStayOnScreenWhenTheDayIsBuiltAgain)
{
    server.on("PUT", path("update_food.json"), ScriptedReply::envelope(20000, QVariantMap()));
    pushDiary(dayReply("2015-06-10", 1500, 100, 0, mealLists({quick("馒头", 100, 41)})));
    CalorieEntryPanel* panel = openQuickRecord(0);
    ASSERT_NE(panel, nullptr);
    panel->energyField()->setText("30");
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(panel, "confirmButton")));
    ASSERT_TRUE(idle());
    ASSERT_EQ(diary()->loadedDays().shown().value("total_intake_calorie"), "30");
    TestUi::settle();
    for (int kind = 0; kind < DiaryKinds::count; ++kind) {
        SCOPED_TRACE(kind);
        QWidget* row = TestUi::findWidget(window.get(), QStringLiteral("kindRow_%1").arg(kind));
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->isVisible());
        EXPECT_TRUE(TestUi::findWidget(row, QStringLiteral("kindTotal_%1").arg(kind))->isVisible());
    }
    EXPECT_EQ(text("kindTotal_0"), "30 kcal");
    shot(QStringLiteral("diet_diary_after_quick_change"));
    auto* scroll = TestUi::find<ScrollView>(window.get(), "backScrollView");
    scroll->setContentOffset(QPointF(0, 200));
    TestUi::settle();
    Finger::tapAt(TestUi::findWidget(window.get(), "kindRow_6"), QPoint(40, 20));  // left of the open panel
    TestUi::settle();
    EXPECT_EQ(diary()->kindList()->currentKind(), 6);
}

// On the short screen, a kind near the bottom of a scrolled diary opens its panel with the panel's
// first rows in view: the diary scrolls so the panel's top shows.
TEST_F(DiaryScreenTest, APanelOpenedLowOnTheShortScreenShowsItsRows)
{
    window.reset();
    open(480);
    pushDiary(dayReply("2015-06-10", 1500, 100, 0, mealLists({quick("馒头", 100, 41)})));
    auto* scroll = TestUi::find<ScrollView>(window.get(), "backScrollView");
    scroll->setContentOffset(QPointF(0, scroll->contentView()->height() - scroll->height()));
    TestUi::settle();
    ASSERT_TRUE(tapNamed("kindRow_7"));
    ASSERT_TRUE(diary()->kindList()->isPanelOpen());
    QTRY_VERIFY(scroll->scroller()->state() == QScroller::Inactive);
    TableViewCell* first = panelRow(0);
    ASSERT_TRUE(first);
    const QRect onScreen(first->mapTo(scroll, QPoint(0, 0)), first->size());
    EXPECT_TRUE(scroll->rect().contains(onScreen)) << "first panel row at " << onScreen.y();
    QWidget* back = TestUi::findWidget(window.get(), "dismissTableViewButton");
    EXPECT_TRUE(TestUi::isTappable(back)) << "the way back stays under the finger";
    shot(QStringLiteral("diet_diary_low_panel_480"));
}

TEST_F(DiaryScreenTest, LibraryOpensWithTheCategoriesOfTheKind)
{
    server.on("PUT", path("select_sport_categories.json"),
              ScriptedReply::envelope(20000, QVariantMap{{"sport", QVariantList{QVariantMap{{"name", "球类"}}}},
                                                         {"collects", QVariantList()}}));
    pushDiary(dayReply("2015-06-10"));
    TestUi::find<ScrollView>(window.get(), "backScrollView")->setContentOffset(QPointF(0, 200));
    TestUi::settle();
    Finger::tapAt(TestUi::findWidget(window.get(), "kindRow_7"), QPoint(40, 20));
    TestUi::settle();
    TableView* table = diary()->kindList()->recordTable();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(table->cellForRow({0, 0}), "findInSportsButton")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return qobject_cast<DietAndSportsCategoryViewController*>(top()); }, 5000));
    auto* hub = qobject_cast<DietAndSportsCategoryViewController*>(top());
    EXPECT_EQ(hub->dataSourceForSport().size(), 1);
    EXPECT_TRUE(hub->dataSourceForCollection().isEmpty());
    EXPECT_EQ(requestsTo("select_food_categories.json"), 0);
}
