#include "platform/kit/DatePicker.h"
#include "platform/kit/PickerView.h"
#include "platform/kit/ScreenProfile.h"

#include "support/QtPrinters.h"
#include "support/Trackpad.h"
#include "support/Ui.h"

#include <QScroller>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Numbers : public PickerViewDataSource, public PickerViewDelegate
{
public:
    int rows = 30;
    QList<std::pair<int, int>> chosen;  // row, component

    int numberOfComponents(PickerView*) override { return 2; }
    int numberOfRows(PickerView*, int) override { return rows; }
    QString titleForRow(PickerView*, int row, int component) override
    {
        return QStringLiteral("%1-%2").arg(component).arg(row);
    }
    void didSelectRow(PickerView*, int row, int component) override { chosen << std::make_pair(row, component); }
};

// A picker of numbers filling a phone-wide page `height` points high, shown.
PickerView* pickerOn(QWidget& page, Numbers& numbers, int height)
{
    page.resize(320, height);
    auto* picker = new PickerView(&page);
    picker->setDataSource(&numbers);
    picker->setDelegate(&numbers);
    picker->reloadAllComponents();
    page.show();
    return picker;
}

// Until the wheel is still and has taken the row it rests on: the column handles the rest after
// the scroller has stopped, queued.
void waitUntilStill(PickerColumn* column)
{
    QTRY_VERIFY_WITH_TIMEOUT(
        column->scroller()->state() == QScroller::Inactive && column->selectedRow() == column->rowAtOffset(), 5000);
}

// A tap on the row `rows` below (or above, when negative) the middle band.
void tapRowsAway(PickerColumn* column, int rows)
{
    const QPoint point(column->width() / 2, column->height() / 2 + rows * PickerView::rowHeight);
    QTest::mouseClick(column, Qt::LeftButton, Qt::NoModifier, point);
    waitUntilStill(column);
}

bool restsOnARow(PickerColumn* column)
{
    const qreal y = column->contentOffset().y();
    return qFuzzyCompare(y / PickerView::rowHeight + 1, std::round(y / PickerView::rowHeight) + 1);
}

TEST(PickerViewTest, WheelComesToRestOnARowAfterADragAndReportsIt)
{
    QWidget page;
    Numbers numbers;
    PickerView* picker = pickerOn(page, numbers, 300);
    ASSERT_EQ(picker->numberOfComponents(), 2);
    PickerColumn* column = picker->column(1);
    EXPECT_EQ(column->width(), 160);

    for (const int distance : {50, 97, 130}) {
        const int before = picker->selectedRow(1);
        TestUi::drag(column, QPoint(80, 160), QPoint(80, 160 - distance), 10, 30);
        waitUntilStill(column);
        EXPECT_TRUE(restsOnARow(column)) << distance << " offset " << column->contentOffset().y();
        EXPECT_GT(picker->selectedRow(1), before) << distance;
        EXPECT_EQ(column->rowAtOffset(), picker->selectedRow(1));
        ASSERT_FALSE(numbers.chosen.isEmpty());
        EXPECT_EQ(numbers.chosen.last(), std::make_pair(picker->selectedRow(1), 1));
    }
    EXPECT_EQ(picker->selectedRow(0), 0) << "the other column did not turn";

    // A hard flick past the end rests on the last row.
    TestUi::drag(column, QPoint(80, 280), QPoint(80, 0), 5, 10);
    waitUntilStill(column);
    EXPECT_EQ(picker->selectedRow(1), numbers.rows - 1);
    EXPECT_TRUE(restsOnARow(column));
}

// A finger that moves the rows slowly and lets go without a flick leaves the row it brought into
// the band there, whatever the picker's height (the band then sits on a whole or a half row).
TEST(PickerViewTest, SlowDragRestsOnTheRowBroughtIntoTheBandAtEveryHeight)
{
    struct Case {
        int height;
        int rowsMoved;  // up: later rows come into the band
        int extraPixels;
    };
    const Case cases[] = {
        {180, 1, 0}, {180, 2, 0}, {180, -1, 0}, {180, 2, 10}, {180, 2, -10},
        {216, 1, 0}, {216, 2, 0}, {216, -1, 0}, {216, 2, 10}, {216, 2, -10},
        {252, 1, 0}, {252, 2, 0}, {252, -1, 0},
    };
    for (const Case& c : cases) {
        QWidget page;
        page.resize(320, c.height);
        Numbers numbers;
        auto* picker = new PickerView(&page);
        picker->setGeometry(0, 0, 320, c.height);
        picker->setDataSource(&numbers);
        picker->setDelegate(&numbers);
        picker->reloadAllComponents();
        picker->selectRow(10, 1);
        page.show();
        PickerColumn* column = picker->column(1);

        const int distance = c.rowsMoved * PickerView::rowHeight + c.extraPixels;
        const QPoint from(80, c.height / 2 + (distance > 0 ? 40 : -40));
        // 20 steps of 40 ms: far below a flick's speed.
        TestUi::drag(column, from, from - QPoint(0, distance), 20, 40);
        waitUntilStill(column);
        const std::string where = QStringLiteral("height %1, moved %2 px, offset %3")
                                      .arg(c.height)
                                      .arg(distance)
                                      .arg(column->contentOffset().y())
                                      .toStdString();
        EXPECT_TRUE(restsOnARow(column)) << where;
        EXPECT_EQ(column->rowAtOffset(), 10 + c.rowsMoved) << where;
        EXPECT_EQ(picker->selectedRow(1), 10 + c.rowsMoved) << where;
        EXPECT_EQ(numbers.chosen, (QList<std::pair<int, int>>{{10 + c.rowsMoved, 1}})) << where;
    }
}

TEST(PickerViewTest, RowsSetInCodeShowWithoutReportingAndClampToTheColumn)
{
    QWidget page;
    Numbers numbers;
    PickerView* picker = pickerOn(page, numbers, 216);

    picker->selectRow(12, 0);
    EXPECT_EQ(picker->selectedRow(0), 12);
    EXPECT_EQ(picker->column(0)->rowAtOffset(), 12);
    picker->selectRow(99, 0);
    EXPECT_EQ(picker->selectedRow(0), numbers.rows - 1);
    EXPECT_TRUE(numbers.chosen.isEmpty());

    // A column that loses rows keeps a row it still has.
    numbers.rows = 5;
    picker->reloadComponent(0);
    EXPECT_EQ(picker->selectedRow(0), 4);
    EXPECT_EQ(picker->numberOfRows(0), 5);

    tapRowsAway(picker->column(0), -2);
    EXPECT_EQ(picker->selectedRow(0), 2);
    EXPECT_EQ(numbers.chosen, (QList<std::pair<int, int>>{{2, 0}}));
}

// Each wheel notch turns one row, fractions of a notch and trackpad pixels add up to rows, and
// notches that come faster than the column turns all count.
TEST(PickerViewTest, WheelAndTrackpadTurnTheColumnByWhatTheyAddUpTo)
{
    struct Case {
        const char* name;
        QPoint pixels;
        QPoint angle;
        int events;
        int rows;  // from row 10
    };
    const Case cases[] = {
        {"notches down at once", QPoint(), QPoint(0, -120), 3, 3},
        {"notch up", QPoint(), QPoint(0, 120), 1, -1},
        {"fine wheel", QPoint(), QPoint(0, -15), 16, 2},
        {"trackpad", QPoint(0, -3), QPoint(0, -15), 30, 2},
        {"trackpad short of a row", QPoint(0, -3), QPoint(0, -15), 11, 0},
        {"past the first row", QPoint(), QPoint(0, 120), 14, -10},
    };
    for (const Case& c : cases) {
        QWidget page;
        Numbers numbers;
        PickerView* picker = pickerOn(page, numbers, 216);
        picker->selectRow(10, 0);
        PickerColumn* column = picker->column(0);

        for (int i = 0; i < c.events; ++i)
            Trackpad::scrollAt(column, QPoint(80, 108), c.pixels, c.angle);
        waitUntilStill(column);
        EXPECT_TRUE(QTest::qWaitFor([&] { return picker->selectedRow(0) == 10 + c.rows; }, 20000))
            << c.name << ": rests on row " << picker->selectedRow(0);
        EXPECT_TRUE(restsOnARow(column)) << c.name;
        EXPECT_EQ(picker->selectedRow(1), 0) << c.name << ": the other column did not turn";
    }
}

TEST(DatePickerTest, DayColumnFollowsTheMonthAndTheRangeHolds)
{
    QWidget page;
    page.resize(320, 216);
    auto* picker = new DatePicker(DatePicker::Mode::Date, &page);
    picker->setMinimumDate(QDate(2000, 1, 1));
    picker->setMaximumDate(QDate(2024, 6, 15));
    picker->setDate(QDate(2024, 1, 31));
    page.show();
    QSignalSpy changed(picker, &DatePicker::valueChanged);
    PickerView* wheels = picker->pickerView();
    EXPECT_EQ(wheels->titleForRow(wheels->selectedRow(0), 0), "2024年");
    EXPECT_EQ(wheels->titleForRow(wheels->selectedRow(1), 1), "1月");
    EXPECT_EQ(wheels->titleForRow(wheels->selectedRow(2), 2), "31日");

    // 31 January turned to February lands on the 29th of that leap year.
    tapRowsAway(wheels->column(1), 1);
    EXPECT_EQ(picker->date(), QDate(2024, 2, 29));
    EXPECT_EQ(wheels->numberOfRows(2), 29);
    EXPECT_EQ(wheels->selectedRow(2), 28);
    EXPECT_EQ(changed.count(), 1);

    // Past the latest day the wheels spring back to it.
    picker->setDate(QDate(2024, 6, 10));
    tapRowsAway(wheels->column(1), 1);
    waitUntilStill(wheels->column(1));
    EXPECT_EQ(picker->date(), QDate(2024, 6, 15));
    EXPECT_EQ(wheels->selectedRow(1), 5);
    EXPECT_EQ(wheels->selectedRow(2), 14);
    EXPECT_EQ(wheels->numberOfRows(0), 25) << "2000 to 2024";

    picker->setDate(QDate(1990, 5, 5));
    EXPECT_EQ(picker->date(), QDate(2000, 1, 1));
}

TEST(DatePickerTest, TimeModeTurnsHoursAndMinutes)
{
    QWidget page;
    page.resize(320, 216);
    auto* picker = new DatePicker(DatePicker::Mode::Time, &page);
    picker->setTime(QTime(8, 30, 45));
    page.show();
    PickerView* wheels = picker->pickerView();
    ASSERT_EQ(wheels->numberOfComponents(), 2);
    EXPECT_EQ(wheels->numberOfRows(0), 24);
    EXPECT_EQ(wheels->numberOfRows(1), 60);
    EXPECT_EQ(wheels->titleForRow(wheels->selectedRow(0), 0), "08");
    EXPECT_EQ(wheels->titleForRow(wheels->selectedRow(1), 1), "30");
    EXPECT_EQ(picker->time(), QTime(8, 30)) << "seconds are not shown, so not kept";

    QSignalSpy changed(picker, &DatePicker::valueChanged);
    tapRowsAway(wheels->column(1), 2);
    tapRowsAway(wheels->column(0), -1);
    EXPECT_EQ(picker->time(), QTime(7, 32));
    EXPECT_EQ(changed.count(), 2);
}

TEST(DatePickerTest, DemoOnBothScreenHeights)
{
    for (const int height : {568, 480}) {
        ScreenProfile::setHeight(height);
        QWidget screen;
        screen.resize(320, ScreenProfile::pageHeight());
        // The screen's own background only: the wheels keep their white, as on the app's screens.
        screen.setObjectName(QStringLiteral("pickerDemoScreen"));
        screen.setStyleSheet(QStringLiteral("#pickerDemoScreen { background: #efeff4; }"));
        auto* date = new DatePicker(DatePicker::Mode::Date, &screen);
        date->setDate(QDate(2024, 9, 18));
        date->move(0, ScreenProfile::pageHeight() - 2 * 216);
        auto* time = new DatePicker(DatePicker::Mode::Time, &screen);
        time->setTime(QTime(21, 5));
        time->move(0, ScreenProfile::pageHeight() - 216);
        screen.show();
        TestUi::saveScreenshot(&screen, QStringLiteral("kit_date_picker_%1").arg(height));
        EXPECT_EQ(time->geometry().bottom() + 1, ScreenProfile::pageHeight());
    }
    ScreenProfile::setHeight(568);
}

} // namespace

namespace {

// A picker with taller rows rests and taps by its own row height, also once its columns exist.
TEST(PickerViewTest, APickersOwnRowHeightPlacesAndPicksItsRows)
{
    QWidget page;
    Numbers numbers;
    PickerView* picker = pickerOn(page, numbers, 162);
    picker->setGeometry(0, 0, 320, 162);
    picker->setRowHeight(40);
    picker->selectRow(5, 0);
    PickerColumn* column = picker->column(0);
    EXPECT_EQ(column->contentOffset().y(), 5 * 40);
    QTest::mouseClick(column, Qt::LeftButton, Qt::NoModifier, QPoint(column->width() / 2, column->height() / 2 + 2 * 40));
    waitUntilStill(column);
    EXPECT_EQ(picker->selectedRow(0), 7);
    EXPECT_EQ(column->contentOffset().y(), 7 * 40);
}

} // namespace
