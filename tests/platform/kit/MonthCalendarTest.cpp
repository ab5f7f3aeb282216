#include "platform/kit/MonthCalendarView.h"
#include "platform/kit/MonthGrid.h"
#include "platform/kit/ScreenProfile.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(MonthGridTest, BlankCellsAndRowsForMonthsStartingOnEachWeekday)
{
    struct Case {
        QDate month;
        int blanks;
        int rows;
    };
    const Case cases[] = {
        {QDate(2024, 9, 1), 0, 5},    // Sunday, 30 days
        {QDate(2026, 2, 1), 0, 4},    // Sunday, 28 days: exactly four weeks
        {QDate(2024, 7, 1), 1, 5},    // Monday
        {QDate(2024, 10, 1), 2, 5},   // Tuesday
        {QDate(2025, 1, 1), 3, 5},    // Wednesday
        {QDate(2024, 8, 1), 4, 5},    // Thursday, 31 days fill the fifth row
        {QDate(2024, 11, 1), 5, 5},   // Friday, 30 days
        {QDate(2025, 3, 1), 6, 6},    // Saturday, 31 days
        {QDate(2024, 6, 1), 6, 6},    // Saturday, 30 days
        {QDate(2025, 2, 1), 6, 5},    // Saturday, 28 days
    };
    for (const Case& c : cases) {
        const MonthGrid grid(c.month.addDays(12));  // any day of the month
        EXPECT_EQ(grid.firstDay(), c.month);
        EXPECT_EQ(grid.leadingBlanks(), c.blanks) << c.month.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(grid.rowCount(), c.rows) << c.month.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(grid.dateAt(0, c.blanks), c.month);
        if (c.blanks > 0)
            EXPECT_EQ(grid.dateAt(0, c.blanks - 1), std::nullopt);
        const QDate last = c.month.addMonths(1).addDays(-1);
        const auto lastCell = grid.cellOf(last);
        ASSERT_TRUE(lastCell);
        EXPECT_EQ(lastCell->first, c.rows - 1);
        EXPECT_EQ(grid.dateAt(lastCell->first, lastCell->second), last);
        EXPECT_EQ(grid.dateAt(c.rows - 1, lastCell->second + 1), std::nullopt);
    }
}

TEST(MonthGridTest, StepsByCalendarMonthsAndKnowsOnlyItsOwnDays)
{
    const MonthGrid january(QDate(2025, 1, 31));
    EXPECT_EQ(january.next().firstDay(), QDate(2025, 2, 1));
    EXPECT_EQ(january.previous().firstDay(), QDate(2024, 12, 1));
    EXPECT_EQ(january.next().dayCount(), 28);
    EXPECT_EQ(january.cellOf(QDate(2025, 2, 1)), std::nullopt);
    EXPECT_EQ(january.dateAt(0, 7), std::nullopt);
    EXPECT_EQ(MonthGrid(QDate()).rowCount(), 0);
}

TEST(MonthCalendarViewTest, PlacesDaysUnderTheirWeekdayAndSelectsATappedDay)
{
    QWidget page;
    page.resize(320, 400);
    auto* calendar = new MonthCalendarView(&page);
    calendar->setMonth(QDate(2025, 3, 20));
    page.show();
    EXPECT_EQ(calendar->blankCellCount(), 6);
    EXPECT_EQ(calendar->height(), MonthCalendarView::weekdayRowHeight + 6 * 44);
    QWidget* first = calendar->dayCell(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "day_1");
    EXPECT_GE(first->x(), 6 * 320 / 7) << "the 1st of March 2025 is a Saturday, the last column";
    EXPECT_EQ(first->y(), MonthCalendarView::weekdayRowHeight);
    EXPECT_EQ(calendar->dayCell(2)->x(), 0) << "Sunday the 2nd starts the second row";
    EXPECT_EQ(calendar->dayCell(32), nullptr);

    QSignalSpy selected(calendar, &MonthCalendarView::daySelected);
    TestUi::tap(TestUi::find(calendar, "day_15"));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toDate(), QDate(2025, 3, 15));
    EXPECT_EQ(calendar->selectedDate(), QDate(2025, 3, 15));

    calendar->setMark(QDate(2025, 3, 3), Qt::red);
    calendar->setBadge(QDate(2025, 3, 3), QStringLiteral("3"));
    EXPECT_EQ(calendar->markOn(QDate(2025, 3, 3)), QColor(Qt::red));
    EXPECT_EQ(calendar->badgeOn(QDate(2025, 3, 3)), "3");
    EXPECT_FALSE(calendar->markOn(QDate(2025, 3, 4)).isValid());
}

TEST(MonthCalendarViewTest, SteppingMonthsRebuildsTheGridAndItsHeight)
{
    QWidget page;
    page.resize(320, 400);
    auto* calendar = new MonthCalendarView(&page);
    calendar->setMonth(QDate(2026, 1, 31));
    calendar->setMark(QDate(2026, 2, 14), Qt::green);
    page.show();
    QSignalSpy changed(calendar, &MonthCalendarView::monthChanged);

    calendar->showNextMonth();
    EXPECT_EQ(calendar->month(), QDate(2026, 2, 1));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(calendar->height(), MonthCalendarView::weekdayRowHeight + 4 * 44);
    EXPECT_EQ(calendar->dayCell(29), nullptr);
    EXPECT_EQ(calendar->dayCell(1)->x(), 0);
    EXPECT_EQ(calendar->markOn(QDate(2026, 2, 14)), QColor(Qt::green)) << "marks belong to dates, not cells";

    calendar->showPreviousMonth();
    calendar->showPreviousMonth();
    EXPECT_EQ(calendar->month(), QDate(2025, 12, 1));
    EXPECT_EQ(calendar->dayCell(31)->objectName(), "day_31");
    // A day tapped after stepping is the shown month's day.
    QSignalSpy selected(calendar, &MonthCalendarView::daySelected);
    TestUi::tap(TestUi::find(calendar, "day_15"));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toDate(), QDate(2025, 12, 15));
}

TEST(MonthCalendarViewTest, DemoOnBothScreenHeights)
{
    for (const int height : {568, 480}) {
        ScreenProfile::setHeight(height);
        QWidget screen;
        screen.resize(320, ScreenProfile::pageHeight());
        auto* calendar = new MonthCalendarView(&screen);
        calendar->setMonth(QDate(2025, 3, 1));
        for (const int day : {3, 4, 10, 21})
            calendar->setMark(QDate(2025, 3, day), QColor(8, 152, 255));
        calendar->setBadge(QDate(2025, 3, 10), QStringLiteral("2"));
        calendar->setSelectedDate(QDate(2025, 3, 21));
        screen.show();
        TestUi::saveScreenshot(&screen, QStringLiteral("kit_month_calendar_%1").arg(height));
        EXPECT_LE(calendar->geometry().bottom(), ScreenProfile::pageHeight());
    }
    ScreenProfile::setHeight(568);
}

} // namespace
