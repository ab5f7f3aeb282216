// The diet and sports diary against the dev server program: opened from the service tab, a
// manual record made and added to dinner, corrected as a quick record, and found again through
// the month calendar.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"
#include "ServerWeighing.h"

#include "account/SignedInAccountStore.h"
#include "ui/CalorieEntryPanel.h"
#include "diet/diary/DiaryKindList.h"
#include "diet/diary/DietAndSportsMainViewController.h"
#include "diet/diary/DietAndSportsManuallyAddViewController.h"
#include "diet/rules/DiaryDay.h"
#include "diet/rules/LoadedDiaryDays.h"
#include "diet/rules/ManualRecordList.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/MonthCalendarView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Window.h"
#include "reports/AnalysisViewController.h"
#include "store/QuenvarDB.h"
#include "ui/CommonHelp.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class DietDiaryRoadTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        QuenvarDB().createDataBase();
    }

    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
};

TEST_F(DietDiaryRoadTest, ManualRecordGoesToDinnerIsCorrectedAndShowsOnTheCalendar)
{
    const QVariantMap user = signUpOnDevServer({{"user_name", "13800138000"}, {"password", "pw-5678"},
                                                {"account_name", QStringLiteral("小红")}, {"birthday", "1992-03-04"},
                                                {"height", "165"}, {"gender", "0"}, {"waistline", "70"},
                                                {"hip", "88"}, {"avatar_have_flag", "0"}});
    SignedInAccountStore::store(user, {});
    uploadWeighingToServer(QString::number(user.value("id").toLongLong()), "58.3", "24.1");

    Window window;
    auto* tab = new AnalysisViewController;
    window.setRootViewController(new QuenvarBaseUINavigationController(tab));
    window.show();
    TestUi::settle();
    QTRY_VERIFY_WITH_TIMEOUT(
        !UserDefaults::standard().boolForKey(QStringLiteral("isGettingCurrentUserLastMeasurement")), 10000);
    NavigationController* navigation = tab->navigationController();
    auto top = [navigation] { return navigation->viewControllers().last(); };
    auto tapNamed = [&window](const char* name) {
        const bool tapped = TestUi::tap(TestUi::findWidget(&window, QLatin1String(name)));
        TestUi::settle();
        return tapped;
    };

    ASSERT_TRUE(tapNamed("dietAndSportsButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<DietAndSportsMainViewController*>(top()); }, 10000))
        << TestUi::alertMessage().toStdString();
    auto* diary = qobject_cast<DietAndSportsMainViewController*>(top());
    EXPECT_EQ(TestUi::text(TestUi::findWidget(&window, "dayLabel")), "今天");

    // Dinner, then "手动添加": the user's own foods, none yet.
    ASSERT_TRUE(tapNamed("kindRow_4"));
    ASSERT_NE(diary->kindList()->recordTable(), nullptr);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(diary->kindList()->recordTable()->cellForRow({0, 1}), "quickAddButton")));
    TestUi::settle();
    auto* list = qobject_cast<DietAndSportsManuallyAddViewController*>(top());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->records().busy(); }, 10000));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(list, "addOneRecordButton")));
    TestUi::settle();
    CalorieEntryPanel* editor = list->editor();
    ASSERT_NE(editor, nullptr);
    TestUi::type(editor->nameField(), QStringLiteral("番茄炒蛋"));
    TestUi::type(editor->energyField(), "320");
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(editor, "confirmButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->records().records().size() == 1 && !list->records().busy(); }, 10000))
        << TestUi::alertMessage().toStdString();
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(list, "addButton")));  // the new record is ticked already
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == diary; }, 10000)) << TestUi::alertMessage().toStdString();

    QVariantList dinner = DiaryDay::records(diary->loadedDays().shown(), 4);
    ASSERT_EQ(dinner.size(), 1);
    EXPECT_EQ(dinner.first().toMap().value("name"), "番茄炒蛋");
    EXPECT_EQ(diary->loadedDays().shown().value("total_intake_calorie"), "320");

    // The added entry is a quick record: it opens in the quick-add panel and is corrected there.
    TableView* table = diary->kindList()->recordTable();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(TestUi::tap(table->cellForRow({0, 1})));
    TestUi::settle();
    CalorieEntryPanel* panel = diary->quickAddPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->energyField()->text(), "320");
    panel->energyField()->setText("280");
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(panel, "confirmButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !diary->isBusy() && !diary->quickAddPanel(); }, 10000))
        << TestUi::alertMessage().toStdString();
    EXPECT_EQ(diary->loadedDays().shown().value("total_intake_calorie"), "280");

    // Today is the user's first diary day: there is no day before it. The server kept the
    // entry: the calendar marks today, and checking it loads the corrected record again.
    ASSERT_TRUE(tapNamed("lastDayButton"));
    EXPECT_FALSE(diary->isBusy());
    EXPECT_EQ(diary->loadedDays().days().size(), 1);
    ASSERT_TRUE(tapNamed("listAndCalendarButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return diary->isCalendarShown(); }, 10000)) << TestUi::alertMessage().toStdString();
    auto* grid = TestUi::find<MonthCalendarView>(&window, "calendarGrid");
    ASSERT_NE(grid, nullptr);
    const QDate today = QDate::fromString(CommonHelp::getTodayDateStr(), "yyyy-MM-dd");
    EXPECT_FALSE(grid->markImageOn(today).isNull());
    ASSERT_TRUE(tapNamed("checkRecordButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !diary->isCalendarShown(); }, 10000));
    dinner = DiaryDay::records(diary->loadedDays().shown(), 4);
    ASSERT_EQ(dinner.size(), 1);
    EXPECT_EQ(dinner.first().toMap().value("calorie"), "280");
}
