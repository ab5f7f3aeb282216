// The mood-diary screen: the list of days, the not-uploaded note, the month calendar, and
// opening an entry from either.
#include "DiaryScreenFixture.h"

#include "diary/DiaryCalendarCell.h"
#include "diary/EditDiaryViewController.h"
#include "diary/MoodDiaryCalendarPage.h"
#include "diary/MoodDiaryTableViewCell.h"
#include "diary/MoodDiaryViewController.h"
#include "diary/WriteDiaryViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/MonthCalendarView.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "reports/AnalysisViewController.h"
#include "ui/Destinations.h"

#include "support/Finger.h"

#include <QDir>
#include <QLabel>

using namespace DiaryFixture;

class MoodDiaryScreenTest : public DiaryScreenTest
{
protected:
    // 07-05: 21:00 (uploaded, linked), 12:00, 08:00 / 06-20: 09:00 (uploaded) / 05-31: 10:00
    void writeDiary()
    {
        for (const auto& [at, id] : QList<QPair<QString, int>>{{"2015-05-31 10:00:00", -1},
                                                              {"2015-06-20 09:00:00", 12},
                                                              {"2015-07-05 08:00:00", -1},
                                                              {"2015-07-05 12:00:00", -1},
                                                              {"2015-07-05 21:00:00", 31}})
            ASSERT_TRUE(diaries().saveSingleMoodDiary(entry(at, id, id == 31 ? "88" : "0")));
    }
    MoodDiaryViewController* open(int height = 568) { return screen = show(new MoodDiaryViewController, height); }
    void toCalendar()
    {
        TestUi::tap(screen->modeButton());
        TestUi::settle();
        ASSERT_TRUE(screen->calendarPage());
    }
    MoodDiaryCalendarPage* calendar() const { return screen->calendarPage(); }
    QString panelText(const QString& name) const { return TestUi::text(TestUi::findWidget(calendar()->dayPanel(), name)); }
    EditDiaryViewController* openedPage() const { return qobject_cast<EditDiaryViewController*>(stack->topViewController()); }

    QPointer<MoodDiaryViewController> screen;
};

TEST_F(MoodDiaryScreenTest, WithoutEntriesOnlyTheEmptyTextShows)
{
    open();
    EXPECT_TRUE(screen->noDiaryLabel()->isVisible());
    EXPECT_EQ(screen->noDiaryLabel()->text(), "暂无日记");
    EXPECT_EQ(screen->yearLabel()->text(), "");
    EXPECT_TRUE(screen->listTable()->visibleCells().isEmpty());
}

TEST_F(MoodDiaryScreenTest, ADayWithThreeEntriesHasOneHeaderAndThreeRowsNewestFirst)
{
    writeDiary();
    open();
    EXPECT_FALSE(screen->noDiaryLabel()->isVisible());
    EXPECT_EQ(screen->yearLabel()->text(), "2015年");
    QWidget* header = TestUi::findWidget(screen->listTable(), "dayHeader");
    ASSERT_TRUE(header);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(header, "dayCountLabel")), "共3篇日记");
    QStringList times;
    for (int row = 0; row < 3; ++row) {
        auto* cell = qobject_cast<MoodDiaryTableViewCell*>(screen->listTable()->cellForRow(IndexPath{0, row}));
        ASSERT_TRUE(cell);
        times << cell->timeLabel()->text();
    }
    EXPECT_EQ(times, (QStringList{"21:00:00", "12:00:00", "08:00:00"}));
    auto* uploaded = qobject_cast<MoodDiaryTableViewCell*>(screen->listTable()->cellForRow(IndexPath{0, 0}));
    EXPECT_TRUE(uploaded->exclamationMarkImageView()->image().isNull());
    EXPECT_FALSE(uploaded->saveTheLocalImageView()->image().isNull());
    auto* local = qobject_cast<MoodDiaryTableViewCell*>(screen->listTable()->cellForRow(IndexPath{0, 1}));
    EXPECT_FALSE(local->exclamationMarkImageView()->image().isNull());
    EXPECT_TRUE(local->saveTheLocalImageView()->image().isNull());
}

// The year over the list is that of the entry at its top: a new year's first entry shows its
// year above the old year's days, and the old year's once the list is scrolled to them.
TEST_F(MoodDiaryScreenTest, TheYearIsThatOfTheTopEntryInView)
{
    // Written day by day, as the user wrote them.
    for (int day = 1; day <= 12; ++day)
        ASSERT_TRUE(diaries().saveSingleMoodDiary(entry(QStringLiteral("2014-12-%1 20:00:00").arg(day, 2, 10, QLatin1Char('0')), -1)));
    ASSERT_TRUE(diaries().saveSingleMoodDiary(entry("2015-01-01 09:00:00", -1)));
    open();
    EXPECT_EQ(screen->yearLabel()->text(), "2015年");

    screen->listTable()->scrollToRow(IndexPath{5, 0}, TableView::ScrollPosition::Top);
    TestUi::settle();
    EXPECT_EQ(screen->yearLabel()->text(), "2014年");
    screen->listTable()->scrollToRow(IndexPath{0, 0}, TableView::ScrollPosition::Top);
    TestUi::settle();
    EXPECT_EQ(screen->yearLabel()->text(), "2015年");
}

TEST_F(MoodDiaryScreenTest, TheNotUploadedNoteSwallowsTapsForAWhile)
{
    writeDiary();
    open();
    auto* local = qobject_cast<MoodDiaryTableViewCell*>(screen->listTable()->cellForRow(IndexPath{0, 1}));
    ASSERT_TRUE(local);
    TestUi::tap(local->exclamationMarkButton());
    EXPECT_TRUE(screen->notUploadedNote()->isVisible());
    EXPECT_FALSE(TestUi::isTappable(screen->listTable()->cellForRow(IndexPath{0, 2})));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->notUploadedNote()->isVisible(); }, 20000));
    EXPECT_TRUE(TestUi::isTappable(screen->listTable()->cellForRow(IndexPath{0, 2})));
    EXPECT_EQ(stack->topViewController(), screen.data());
}

TEST_F(MoodDiaryScreenTest, TheWriteButtonOpensTheWriteScreenAndItsEntryShowsOnReturn)
{
    UserDefaults::standard().setBool(true, QStringLiteral("hasIntoMoodDiary"));
    open();
    TestUi::tap(screen->writeButton());
    auto* write = qobject_cast<WriteDiaryViewController*>(stack->topViewController());
    ASSERT_TRUE(write);
    TestUi::tap(write->textView());
    TestUi::type(write->textView(), "新写的");
    TestUi::tap(write->saveButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack->topViewController() == screen.data(); }));
    TestUi::settle();
    EXPECT_FALSE(screen->noDiaryLabel()->isVisible());
    auto* cell = qobject_cast<MoodDiaryTableViewCell*>(screen->listTable()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->moodDiaryTextLabel()->text(), "新写的");
}

TEST_F(MoodDiaryScreenTest, TheSameEntryOpensAlikeFromTheListAndTheCalendar)
{
    writeDiary();
    open();
    TestUi::tap(screen->listTable()->cellForRow(IndexPath{0, 2}));
    EditDiaryViewController* fromList = openedPage();
    ASSERT_TRUE(fromList);
    const DiaryPosition merged = fromList->positionInAllDiaries();
    const DiaryPosition own = fromList->positionInUnUpload();
    const QVariantMap shown = fromList->oneMoodDiary();
    EXPECT_EQ(shown.value("local_created_at"), "2015-07-05 08:00:00");
    stack->popViewController(false);
    TestUi::settle();

    toCalendar();
    EXPECT_EQ(calendar()->selectedDay(), QDate(2015, 7, 5));
    ASSERT_TRUE(calendar()->dayTable());
    TestUi::tap(calendar()->dayTable()->cellForRow(IndexPath{0, 2}));
    EditDiaryViewController* fromCalendar = openedPage();
    ASSERT_TRUE(fromCalendar);
    EXPECT_EQ(fromCalendar->positionInAllDiaries(), merged);
    EXPECT_EQ(fromCalendar->positionInUnUpload(), own);
    EXPECT_EQ(fromCalendar->oneMoodDiary(), shown);
}

TEST_F(MoodDiaryScreenTest, ADeleteAnsweredAfterItsPageWasLeftLeavesTheListAtOnce)
{
    writeDiary();
    server->on("PUT", kDelete, ScriptedReply::envelope(20000, QVariantMap()).after(1500));
    open();
    TestUi::tap(screen->listTable()->cellForRow(IndexPath{0, 0}));
    QPointer<EditDiaryViewController> page = openedPage();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->oneMoodDiary().value("local_created_at"), "2015-07-05 21:00:00");
    TestUi::tap(TestUi::findWidget(page, "deleteCell"));
    TestUi::answerAlert(1);
    // Back before the answer: the list still shows the entry, then follows the answer by itself.
    ASSERT_TRUE(TestUi::tap(page->navigationItem()->leftBarButtonItem()->customView()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack->topViewController() == screen.data(); }));
    EXPECT_EQ(screen->listTable()->numberOfRows(0), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->listTable()->numberOfRows(0) == 2; }, 10000));
    TestUi::settle();
    EXPECT_EQ(TestUi::text(TestUi::findWidget(TestUi::findWidget(screen->listTable(), "dayHeader"), "dayCountLabel")),
              "共2篇日记");
    TestUi::tap(screen->listTable()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(openedPage());
    EXPECT_EQ(openedPage()->oneMoodDiary().value("local_created_at"), "2015-07-05 12:00:00");
}

TEST_F(MoodDiaryScreenTest, ARowOpensTheEntryItShowsWhateverTheFilesHoldMeanwhile)
{
    struct Case {
        const char* change;
        std::function<void()> made;
        QString opened;  // empty: nothing opens
    };
    const QList<Case> cases{
        {"a newer entry written", [] { diaries().saveSingleMoodDiary(entry("2015-07-05 21:05:00", -1, "0")); },
         "2015-07-05 21:00:00"},
        {"the shown entry deleted", [] { diaries().deleteUploadedEntry("2015-07-05 21:00:00"); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        QDir(diaries().createUserMoodDiaryDirectory()).removeRecursively();
        writeDiary();
        open();
        ASSERT_EQ(TestUi::text(qobject_cast<MoodDiaryTableViewCell*>(screen->listTable()->cellForRow(IndexPath{0, 0}))
                                   ->timeLabel()),
                  "21:00:00");
        // The tap comes before the list has read the files again.
        c.made();
        screen->openEntry(0, 0);
        if (c.opened.isEmpty()) {
            EXPECT_EQ(stack->topViewController(), screen.data());
        } else {
            ASSERT_TRUE(openedPage());
            EXPECT_EQ(openedPage()->oneMoodDiary().value("local_created_at"), c.opened);
        }
    }
}

TEST_F(MoodDiaryScreenTest, TheCalendarReachesFromTheOldestEntrysMonthToThisMonth)
{
    writeDiary();
    open();
    toCalendar();
    EXPECT_EQ(TestUi::text(calendar()->monthLabel()), "2015年7月");
    EXPECT_FALSE(calendar()->canGoForward());
    TestUi::tap(calendar()->nextMonthButton());
    EXPECT_EQ(calendar()->shownMonth(), QDate(2015, 7, 1));
    // The badge and the panel count the same entries.
    EXPECT_EQ(calendar()->calendar()->badgeOn(QDate(2015, 7, 5)), "3");
    EXPECT_EQ(panelText("calendarDiariesCountLabel"), "3篇日记");

    TestUi::tap(calendar()->lastMonthButton());
    EXPECT_EQ(TestUi::text(calendar()->monthLabel()), "2015年6月");
    EXPECT_EQ(calendar()->selectedDay(), QDate(2015, 6, 1));
    EXPECT_EQ(panelText("calendarNoDiaryLabel"), "当天没有日记");
    EXPECT_EQ(calendar()->calendar()->badgeOn(QDate(2015, 6, 20)), "1");
    TestUi::tap(calendar()->lastMonthButton());
    TestUi::tap(calendar()->lastMonthButton());  // May is the oldest: the arrow does nothing more
    EXPECT_EQ(calendar()->shownMonth(), QDate(2015, 5, 1));
    EXPECT_FALSE(calendar()->canGoBack());
    TestUi::tap(calendar()->nextMonthButton());
    TestUi::tap(calendar()->lastMonthButton());
    EXPECT_EQ(calendar()->calendar()->badgeOn(QDate(2015, 5, 31)), "1");
    TestUi::tap(calendar()->calendar()->dayCell(31));
    EXPECT_EQ(panelText("calendarDiariesCountLabel"), "1篇日记");
}

TEST_F(MoodDiaryScreenTest, AMonthOfSixLinesPutsTheNoDiaryTextHigher)
{
    // August 2015: 31 days from a Saturday.
    Clock::setFixed(QDateTime(QDate(2015, 8, 3), QTime(9, 0)));
    open();
    toCalendar();
    EXPECT_EQ(calendar()->calendar()->grid().rowCount(), 6);
    QWidget* none = TestUi::findWidget(calendar()->dayPanel(), "calendarNoDiaryLabel");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->y(), 65);
    EXPECT_FALSE(calendar()->canGoBack());
}

TEST_F(MoodDiaryScreenTest, AfterTheEntryPageTheCalendarIsBackOnTodayAndShowsTheChange)
{
    writeDiary();
    open();
    toCalendar();
    TestUi::tap(calendar()->lastMonthButton());
    TestUi::tap(calendar()->nextMonthButton());
    TestUi::tap(calendar()->calendar()->dayCell(5));
    TestUi::tap(calendar()->dayTable()->cellForRow(IndexPath{0, 1}));
    EditDiaryViewController* page = openedPage();
    ASSERT_TRUE(page);
    page->deleteDiary();
    TestUi::answerAlert(1);
    TestUi::settle();
    stack->popViewController(false);
    TestUi::settle();
    EXPECT_EQ(calendar()->selectedDay(), QDate(2015, 7, 5));
    EXPECT_EQ(calendar()->calendar()->badgeOn(QDate(2015, 7, 5)), "2");
    EXPECT_EQ(panelText("calendarDiariesCountLabel"), "2篇日记");
}

TEST_F(MoodDiaryScreenTest, TheCalendarFollowsAChangeMadeMeanwhileOnTheMonthItShows)
{
    writeDiary();
    open();
    toCalendar();
    TestUi::tap(calendar()->lastMonthButton());
    TestUi::tap(calendar()->calendar()->dayCell(20));
    ASSERT_EQ(panelText("calendarDiariesCountLabel"), "1篇日记");
    // The answer to a delete sent from the entry's page comes while the calendar shows June.
    ASSERT_TRUE(diaries().deleteUploadedEntry("2015-06-20 09:00:00"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar()->calendar()->badgeOn(QDate(2015, 6, 20)).isEmpty(); }));
    EXPECT_EQ(calendar()->shownMonth(), QDate(2015, 6, 1));
    EXPECT_EQ(calendar()->selectedDay(), QDate(2015, 6, 20));
    EXPECT_EQ(calendar()->dayTable(), nullptr);
    QWidget* none = TestUi::findWidget(calendar()->dayPanel(), "calendarNoDiaryLabel");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isVisible());
}

TEST_F(MoodDiaryScreenTest, TheNotUploadedSignExplainsItselfOnce)
{
    writeDiary();
    open();
    toCalendar();
    auto* cell = qobject_cast<DiaryCalendarCell*>(calendar()->dayTable()->cellForRow(IndexPath{0, 1}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->noUploadSign()->isVisible());
    TestUi::tap(cell->noUploadSign());
    QPointer<ImageView> explanation = cell->noUploadExplanation();
    ASSERT_TRUE(explanation);
    TestUi::tap(cell->noUploadSign());
    EXPECT_EQ(cell->noUploadExplanation(), explanation.data());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !explanation; }, 20000));
    auto* uploaded = qobject_cast<DiaryCalendarCell*>(calendar()->dayTable()->cellForRow(IndexPath{0, 0}));
    EXPECT_FALSE(uploaded->noUploadSign()->isVisible());
    EXPECT_TRUE(uploaded->relateMeasurementDataSign()->isVisible());
}

TEST_F(MoodDiaryScreenTest, EachDayShowsOnlyItsOwnEntriesAfterPaging)
{
    writeDiary();
    open();
    toCalendar();
    TestUi::tap(calendar()->lastMonthButton());  // June 1: nothing
    EXPECT_FALSE(calendar()->dayTable());
    EXPECT_EQ(panelText("calendarNoDiaryLabel"), "当天没有日记");
    TestUi::tap(calendar()->lastMonthButton());
    TestUi::tap(calendar()->calendar()->dayCell(31));
    ASSERT_TRUE(calendar()->dayTable());
    auto* may = qobject_cast<DiaryCalendarCell*>(calendar()->dayTable()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(may);
    EXPECT_EQ(may->timeLabel()->text(), "10:00:00");
    EXPECT_TRUE(may->noUploadSign()->isVisible());
    EXPECT_FALSE(may->relateMeasurementDataSign()->isVisible());
    TestUi::tap(may->noUploadSign());
    ASSERT_TRUE(may->noUploadExplanation());

    TestUi::tap(calendar()->nextMonthButton());
    TestUi::tap(calendar()->calendar()->dayCell(20));
    EXPECT_EQ(panelText("calendarDiariesCountLabel"), "1篇日记");
    ASSERT_EQ(calendar()->dayTable()->visibleCells().size(), 1);
    auto* june = qobject_cast<DiaryCalendarCell*>(calendar()->dayTable()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(june);
    EXPECT_EQ(june->timeLabel()->text(), "09:00:00");
    EXPECT_FALSE(june->noUploadSign()->isVisible());
    EXPECT_FALSE(june->noUploadExplanation()) << "the explanation belonged to May's entry";
    TestUi::tap(june);
    EditDiaryViewController* page = openedPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->oneMoodDiary().value("local_created_at"), "2015-06-20 09:00:00");
}

TEST_F(MoodDiaryScreenTest, SwitchingBackShowsTheListReadAfresh)
{
    writeDiary();
    open();
    toCalendar();
    ASSERT_TRUE(diaries().saveSingleMoodDiary(entry("2015-07-05 21:05:00", -1)));
    TestUi::tap(screen->modeButton());
    EXPECT_FALSE(screen->calendarPage());
    EXPECT_TRUE(screen->isList());
    auto* cell = qobject_cast<MoodDiaryTableViewCell*>(screen->listTable()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->timeLabel()->text(), "21:05:00");
}

TEST_F(MoodDiaryScreenTest, TheAnalysisTabOpensTheDiaryWithTheMergedFileRebuilt)
{
    ASSERT_TRUE(diaries().saveSingleMoodDiary(entry("2015-07-05 08:00:00", -1)));
    QFile::remove(diaries().createUserMoodDiaryDirectory() + "/currentUserAllDiries");
    ViewController* opened = Destinations::moodDiary.make();
    ASSERT_TRUE(qobject_cast<MoodDiaryViewController*>(opened));
    delete opened;
    // The merge the tab runs before it opens the diary.
    auto* tab = new AnalysisViewController;
    show(tab);
    TestUi::tap(TestUi::findWidget(tab, "moodDiaryButton"));
    auto* diary = qobject_cast<MoodDiaryViewController*>(stack->topViewController());
    ASSERT_TRUE(diary);
    EXPECT_EQ(shape(diaries().getCurrentAllDiaries()), QStringList{"07-05 08:00"});
}

TEST_F(MoodDiaryScreenTest, PicturesAtBothHeights)
{
    writeDiary();
    for (int height : {568, 480}) {
        const QString suffix = height == 480 ? "_480" : "";
        open(height);
        TestUi::saveScreenshot(window.get(), "mood_diary_list" + suffix);
        toCalendar();
        TestUi::saveScreenshot(window.get(), "mood_diary_calendar" + suffix);
        TestUi::tap(calendar()->lastMonthButton());
        TestUi::saveScreenshot(window.get(), "mood_diary_calendar_empty_day" + suffix);
        TestUi::tap(calendar()->calendar()->dayCell(20));
        TestUi::saveScreenshot(window.get(), "mood_diary_calendar_june" + suffix);
    }
    QDir(diaries().createUserMoodDiaryDirectory()).removeRecursively();
    open();
    TestUi::saveScreenshot(window.get(), "mood_diary_empty");
}
