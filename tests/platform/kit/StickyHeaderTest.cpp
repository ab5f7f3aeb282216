#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/Window.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QScroller>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Three days of ten weighings each, under the day's title: a header 28 high, then rows of 44,
// so a day spans 468 points.
class WeighingDays : public TableViewDataSource, public TableViewDelegate
{
public:
    QStringList days{QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("前天")};
    QList<IndexPath> selected;

    int numberOfSections(TableView*) override { return int(days.size()); }
    int numberOfRows(TableView*, int) override { return 10; }
    QString titleForHeader(TableView*, int s) override { return days.at(s); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& ip) override
    {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("weighing"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("weighing"));
        cell->textLabel()->setText(QStringLiteral("%1 %2:00 体重 %3 kg").arg(days.at(ip.section)).arg(8 + ip.row).arg(60 + ip.row));
        return cell;
    }
    void didSelectRow(TableView*, const IndexPath& ip) override { selected << ip; }
    bool canEditRow(TableView*, const IndexPath&) override { return true; }
    void didLongPressRow(TableView*, const IndexPath& ip) override { longPressed << ip; }
    QList<IndexPath> longPressed;
};

constexpr int kDaySpan = 28 + 10 * 44;

class StickyHeaderTest : public ::testing::Test
{
protected:
    void build(TableView::Style style)
    {
        page.resize(320, 504);
        table = new TableView(style, &page);
        table->setGeometry(0, 0, 320, 504);
        table->setDataSource(&days);
        table->setDelegate(&days);
        page.show();
        table->reloadData();
    }

    // The text a user reads at a point of the table: a header's title or a row's text.
    QString textAt(const QPoint& point) const
    {
        QWidget* under = table->childAt(point);
        for (QWidget* w = under; w && w != table; w = w->parentWidget()) {
            if (auto* cell = qobject_cast<TableViewCell*>(w))
                return cell->textLabel()->text();
            if (auto* label = qobject_cast<QLabel*>(w))
                if (label->objectName().startsWith(QStringLiteral("sectionHeader")))
                    return label->text().trimmed();
        }
        return QString();
    }

    QWidget page;
    WeighingDays days;
    TableView* table = nullptr;
};

TEST_F(StickyHeaderTest, TheDayBeingReadStaysTitledAtTheTopAndTakesTheTapsThere)
{
    build(TableView::Style::Plain);
    // A finger scrolls into the middle of the first day and rests.
    Finger::press(table, QPoint(160, 400));
    for (int y = 380; y >= 200; y -= 20)
        Finger::moveTo(table, QPoint(160, y), 20);
    Finger::releaseAfterHolding(table, QPoint(160, 200), 150);
    QTRY_VERIFY(table->scroller()->state() == QScroller::Inactive);
    const int offset = qRound(table->contentOffset().y());
    ASSERT_GT(offset, 100);
    ASSERT_LT(offset, kDaySpan - 28 - 5);

    EXPECT_EQ(textAt(QPoint(160, 3)), QStringLiteral("今天"));
    EXPECT_EQ(textAt(QPoint(160, 26)), QStringLiteral("今天"));
    EXPECT_TRUE(textAt(QPoint(160, 40)).startsWith(QStringLiteral("今天 "))) << "the rows go on below it";
    // A tap on the title reaches no row hidden beneath it.
    Finger::tapAt(table, QPoint(160, 14));
    EXPECT_TRUE(days.selected.isEmpty());
    // The rows still scroll under it: a little further, the title stays put.
    table->setContentOffset(QPointF(0, offset + 30));
    EXPECT_EQ(textAt(QPoint(160, 3)), QStringLiteral("今天"));
}

TEST_F(StickyHeaderTest, TheNextDayPushesTheTitleUpAndOff)
{
    build(TableView::Style::Plain);
    // The second day's title 10 points below the top: the first title is pushed 18 points up.
    table->setContentOffset(QPointF(0, kDaySpan - 10));
    EXPECT_EQ(textAt(QPoint(160, 3)), QStringLiteral("今天")) << "the pushed title's last 10 points";
    EXPECT_EQ(textAt(QPoint(160, 12)), QStringLiteral("昨天"));
    EXPECT_EQ(textAt(QPoint(160, 36)), QStringLiteral("昨天"));
    EXPECT_TRUE(textAt(QPoint(160, 40)).startsWith(QStringLiteral("昨天 8:00")));

    // Once past it, the second day's title is the one at the top, and the first is gone.
    table->setContentOffset(QPointF(0, kDaySpan + 100));
    EXPECT_EQ(textAt(QPoint(160, 3)), QStringLiteral("昨天"));
    EXPECT_EQ(TestUi::findWidget(table, QStringLiteral("sectionHeader_0")), nullptr);

    // Back at the very top, every title sits at its own day again.
    table->setContentOffset(QPointF(0, 0));
    EXPECT_EQ(textAt(QPoint(160, 3)), QStringLiteral("今天"));
    EXPECT_EQ(textAt(QPoint(160, kDaySpan + 3)), QStringLiteral("昨天"));
}

TEST_F(StickyHeaderTest, ASwipeOrALongPressOnTheTitleReachesNoRowBeneathIt)
{
    build(TableView::Style::Plain);
    table->setContentOffset(QPointF(0, 5 * 44));  // row 4 of the first day lies under the title
    Finger::drag(table, QPoint(280, 14), QPoint(120, 14));
    EXPECT_EQ(table->swipedRow(), std::nullopt);
    Finger::longPress(table, QPoint(160, 14), TableView::longPressMilliseconds * 2);
    EXPECT_TRUE(days.longPressed.isEmpty());

    // Below the title the rows still take both.
    Finger::longPress(table, QPoint(160, 50), TableView::longPressMilliseconds * 2);
    EXPECT_EQ(days.longPressed, (QList<IndexPath>{{0, 5}}));
    Finger::drag(table, QPoint(280, 50), QPoint(120, 50));
    EXPECT_EQ(table->swipedRow(), std::optional(IndexPath{0, 5}));
}

TEST_F(StickyHeaderTest, AGroupedTableLetsItsTitlesScrollAway)
{
    build(TableView::Style::Grouped);
    table->setContentOffset(QPointF(0, 200));
    EXPECT_TRUE(textAt(QPoint(160, 3)).startsWith(QStringLiteral("今天 "))) << "a row, not the title";
}

TEST(StickyHeaderDemoTest, DemoOnBothScreenHeights)
{
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        Window window;
        window.show();
        WeighingDays days;
        auto* table = new TableView(TableView::Style::Plain, &window);
        table->setGeometry(0, 64, 320, window.height() - 64);
        table->setDataSource(&days);
        table->setDelegate(&days);
        table->show();
        table->reloadData();
        // Between two rows, so no row's text lies half under the title.
        table->setContentOffset(QPointF(0, 3 * 44));
        TestUi::saveScreenshot(&window, QStringLiteral("kit_sticky_header_%1").arg(height));
        table->setContentOffset(QPointF(0, kDaySpan - 14));
        TestUi::saveScreenshot(&window, QStringLiteral("kit_sticky_header_pushed_%1").arg(height));
    }
    ScreenProfile::setHeight(568);
}

} // namespace
