// A widget never calls a delegate that has gone: not after the delegate deleted itself inside a
// callback, not from a callback queued before it went, and not while the screen that was its
// delegate is being torn down.
#include "platform/kit/PickerView.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"

#include "support/Finger.h"
#include "support/PickerTurning.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScroller>
#include <QTest>
#include <QWheelEvent>

#include <functional>

#include <gtest/gtest.h>

namespace {

class GuardedRows : public TableViewDataSource
{
public:
    int numberOfRows(TableView*, int) override { return 40; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& ip) override
    {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
        cell->textLabel()->setText(QStringLiteral("第 %1 行").arg(ip.row + 1));
        return cell;
    }
};

// Counts every call it hears, in one shared tally that outlives it; `onSelect` runs on a row
// choice and may delete the delegate.
class CountingDelegate : public TableViewDelegate, public PickerViewDelegate
{
public:
    explicit CountingDelegate(int& calls) : m_calls(calls) {}
    std::function<void()> onSelect;

    void scrollViewDidScroll(ScrollView*) override { ++m_calls; }
    void scrollViewWillBeginDragging(ScrollView*) override { ++m_calls; }
    void scrollViewDidEndDragging(ScrollView*, bool) override { ++m_calls; }
    void scrollViewDidEndDecelerating(ScrollView*) override { ++m_calls; }
    void scrollViewTapped(ScrollView*) override
    {
        ++m_calls;
        if (onSelect)
            onSelect();
    }
    int heightForRow(TableView*, const IndexPath&) override
    {
        ++m_calls;
        return 44;
    }
    void didSelectRow(TableView*, const IndexPath&) override
    {
        ++m_calls;
        if (onSelect)
            onSelect();
    }
    QString titleForRow(PickerView*, int row, int) override
    {
        ++m_calls;
        return QString::number(row);
    }
    void didSelectRow(PickerView*, int, int) override
    {
        ++m_calls;
        if (onSelect)
            onSelect();
    }

private:
    int& m_calls;
};

class FortyRows : public PickerViewDataSource
{
public:
    int numberOfComponents(PickerView*) override { return 1; }
    int numberOfRows(PickerView*, int) override { return 40; }
};

class DelegateGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        page.resize(320, 480);
        page.show();
    }

    // A delegate that deletes itself at the first choice; the calls it heard until then.
    CountingDelegate* selfDeleting()
    {
        auto* delegate = new CountingDelegate(calls);
        delegate->onSelect = [this, delegate] {
            callsWhenGone = calls;
            delete delegate;
        };
        return delegate;
    }

    QWidget page;
    int calls = 0;
    int callsWhenGone = -1;
};

TEST_F(DelegateGuardTest, ATableWhoseDelegateLeftInsideItsChoiceGoesOnWithoutIt)
{
    GuardedRows rows;
    auto* table = new TableView(TableView::Style::Plain, &page);
    table->setGeometry(0, 0, 320, 480);
    table->setDataSource(&rows);
    table->setDelegate(selfDeleting());
    table->setClearsSelectionAfterTap(true);
    table->reloadData();
    table->show();
    ASSERT_NE(table->cellForRow({0, 2}), nullptr);

    Finger::tapAt(table, QPoint(160, 44 * 2 + 22));
    ASSERT_EQ(table->delegate(), nullptr) << "the table sees the delegate gone";
    // Everything that would call a delegate: a drag, a flick's end, a tap and a reload.
    Finger::drag(table, QPoint(160, 400), QPoint(160, 100), 8, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !table->isDecelerating(); }, 20000));
    Finger::tapAt(table, QPoint(160, 44 * 4 + 22));
    table->reloadData();
    TestUi::settle();
    EXPECT_EQ(calls, callsWhenGone) << "nothing was heard after the delegate went";
    EXPECT_NE(table->indexPathForRowAtPoint(QPoint(160, int(table->contentOffset().y()) + 22)), std::nullopt)
        << "the rows are still there";
}

TEST_F(DelegateGuardTest, APickerWhoseDelegateLeftStopsAskingIt)
{
    FortyRows values;
    auto* picker = new PickerView(&page);
    picker->setGeometry(0, 100, 320, 216);
    picker->setDataSource(&values);
    picker->setDelegate(selfDeleting());
    picker->reloadAllComponents();
    picker->show();

    PickerTurning::turn(picker, 5);
    ASSERT_GE(callsWhenGone, 0) << "the choice reached the delegate";
    // The next turns paint rows and come to rest: neither may ask the gone delegate.
    PickerTurning::turn(picker, 5);
    picker->repaint();
    EXPECT_EQ(calls, callsWhenGone);
    EXPECT_EQ(picker->selectedRow(0), 10);
}

// A column comes to rest in a queued call: a delegate deleted while it glides is not told.
TEST_F(DelegateGuardTest, ARestQueuedBeforeTheDelegateWentIsNotReported)
{
    FortyRows values;
    auto* delegate = new CountingDelegate(calls);
    auto* picker = new PickerView(&page);
    picker->setGeometry(0, 100, 320, 216);
    picker->setDataSource(&values);
    picker->setDelegate(delegate);
    picker->reloadAllComponents();
    picker->show();
    PickerColumn* column = picker->column(0);
    const QPointF centre(column->width() / 2.0, column->height() / 2.0);
    QWheelEvent wheel(centre, column->mapToGlobal(centre), QPoint(), QPoint(0, -120 * 6), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(column, &wheel);
    delete delegate;
    const int before = calls;
    ASSERT_TRUE(QTest::qWaitFor([&] { return column->scroller()->state() == QScroller::Inactive; }, 20000));
    TestUi::settle();
    EXPECT_EQ(calls, before);
    EXPECT_EQ(picker->selectedRow(0), 6) << "the column still rests on the turned row";
}

// The screen is the table's delegate and closes itself from inside the row's choice.
TEST_F(DelegateGuardTest, AScreenClosedFromInsideARowChoiceIsNeverCalledAgain)
{
    class ClosingScreen : public QWidget, private GuardedRows, private TableViewDelegate
    {
    public:
        explicit ClosingScreen(QWidget* parent, int& calls) : QWidget(parent), m_calls(calls)
        {
            resize(320, 480);
            table = new TableView(TableView::Style::Plain, this);
            table->setGeometry(rect());
            table->setDataSource(this);
            table->setDelegate(this);
            table->setClearsSelectionAfterTap(true);
            table->reloadData();
        }
        ~ClosingScreen() override { m_calls = -1000; }
        void didSelectRow(TableView*, const IndexPath&) override
        {
            ++m_calls;
            delete this;
        }
        void scrollViewDidScroll(ScrollView*) override { ++m_calls; }
        TableView* table = nullptr;

    private:
        int& m_calls;
    };
    auto* screen = new ClosingScreen(&page, calls);
    screen->show();
    QPointer<TableView> table(screen->table);
    Finger::tapAt(&page, QPoint(160, 44 * 3 + 22));
    TestUi::settle();
    EXPECT_TRUE(table.isNull());
    EXPECT_EQ(calls, -1000) << "the screen's teardown was the last it heard";
}

} // namespace
