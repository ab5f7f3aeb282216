#include "platform/kit/ScrollAreaDragging.h"
#include "platform/kit/ScrollIndicators.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextView.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <QTextBlock>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("第%1行：今天称了体重").arg(i);
    return lines.join(QLatin1Char('\n'));
}

bool restsAfterDrag(TextView* note)
{
    auto* dragging = note->findChild<ScrollAreaDragging*>();
    return dragging && QTest::qWaitFor([&] { return dragging->scroller()->state() == QScroller::Inactive; }, 20000);
}

// The number of the first line a user sees at the top of the view.
int topLine(TextView* note)
{
    return note->cursorForPosition(QPoint(5, 5)).blockNumber() + 1;
}

// A note of many lines in a box shorter than they are, on a page of a phone's width.
struct LongNote {
    QWidget page;
    TextView* note = new TextView(&page);

    explicit LongNote(int lines = 60)
    {
        page.resize(320, 300);
        note->setGeometry(10, 10, 300, 200);
        note->setText(numberedLines(lines));
        page.show();
        page.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page));
    }
};

TEST(TextViewScrollingTest, ADragMovesTheTextWithTheFingerAndNeitherSelectsNorBeginsEditing)
{
    LongNote long_;
    TextView* note = long_.note;
    EXPECT_FALSE(note->verticalScrollBar()->isVisible()) << "no desktop scroll bar";

    // A slow drag of 60 points, held still before lifting: the text stays where the finger left it.
    Finger::dragOverTime(note, QPoint(150, 150), QPoint(150, 90), 6, 40, 200);
    ASSERT_TRUE(restsAfterDrag(note));
    EXPECT_NEAR(note->verticalScrollBar()->value(), 60, 6) << "moved by the point, not by the line";
    EXPECT_GE(topLine(note), 3) << "a few lines of some 15 points went up";
    EXPECT_LE(topLine(note), 8) << "not one line per point";
    EXPECT_FALSE(note->hasFocus()) << "a drag does not begin editing";
    EXPECT_FALSE(note->textCursor().hasSelection()) << "a drag selects nothing";
    EXPECT_EQ(note->textCursor().position(), 0) << "nor moves the cursor";

    // A flick glides on after the finger lifts.
    const int before = note->verticalScrollBar()->value();
    Finger::dragOverTime(note, QPoint(150, 180), QPoint(150, 60), 4, 10, 0);
    ASSERT_TRUE(restsAfterDrag(note));
    EXPECT_GT(note->verticalScrollBar()->value(), before + 200);

    // A tap still begins editing where it lands.
    Finger::tapAt(note, QPoint(60, 30));
    EXPECT_TRUE(note->hasFocus());
    EXPECT_EQ(note->textCursor().blockNumber(), note->cursorForPosition(QPoint(60, 30)).blockNumber());
    EXPECT_GT(note->textCursor().blockNumber(), 5) << "on a line that was scrolled into view";
}

// A text view shows the thin bar a scroll view shows: along its right edge, as long as the share
// of the text in view, while the text moves, and gone once it rests.
TEST(TextViewScrollingTest, AThinBarShowsWhileTheTextMovesAndFadesAtRest)
{
    LongNote long_;
    TextView* note = long_.note;
    auto* indicators = note->findChild<ScrollIndicators*>();
    ASSERT_NE(indicators, nullptr);
    EXPECT_FALSE(indicators->isVisible()) << "nothing shows before the text moves";

    Finger::press(note, QPoint(150, 150));
    Finger::moveTo(note, QPoint(150, 120), 20);
    Finger::moveTo(note, QPoint(150, 90), 20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return note->verticalScrollBar()->value() > 0; }, 20000));
    ASSERT_TRUE(indicators->isVisible()) << "the bar shows while the finger moves the text";
    const QRect bar = indicators->verticalBar();
    const QRect viewport = note->viewport()->geometry();
    EXPECT_EQ(bar.right(), viewport.right() - ScrollIndicators::edgeGap) << "along the text's right edge";
    const QScrollBar* scroll = note->verticalScrollBar();
    const double share = double(viewport.height()) / (scroll->maximum() + viewport.height());
    EXPECT_NEAR(bar.height(), std::max<double>(ScrollIndicators::minimumLength, (viewport.height() - 4) * share), 2);
    EXPECT_TRUE(indicators->horizontalBar().isEmpty()) << "the text does not move sideways";
    Finger::release(note, QPoint(150, 90), 300);

    ASSERT_TRUE(restsAfterDrag(note));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !indicators->isVisible(); }, 20000)) << "gone once the text rests";
}

TEST(TextViewScrollingTest, AStillFingerThatWandersOffTapsNothing)
{
    LongNote short_(3);
    TextView* note = short_.note;
    // Nothing scrolls a short note, so the moves reach it: they must neither select nor tap.
    Finger::drag(note, QPoint(40, 20), QPoint(200, 60), 6, 16);
    EXPECT_FALSE(note->hasFocus());
    EXPECT_FALSE(note->textCursor().hasSelection());
}

// A note inside a form that scrolls too, as the feedback page holds its box.
TEST(TextViewScrollingTest, TheNoteTakesTheDragBeforeTheFormAroundItWhileItCanScroll)
{
    struct Case {
        const char* what;
        int lines;
        bool noteScrolls;
    };
    const Case cases[]{
        {"a long note scrolls itself", 60, true},
        {"a short note leaves the drag to the form", 3, false},
    };
    for (const Case& c : cases) {
        QWidget screen;
        screen.resize(320, 300);
        auto* form = new ScrollView(&screen);
        form->setGeometry(0, 0, 320, 300);
        form->setContentSize(QSize(320, 900));
        auto* note = new TextView(form->contentView());
        note->setGeometry(10, 10, 300, 200);
        note->setText(numberedLines(c.lines));
        screen.show();

        Finger::dragOverTime(note, QPoint(150, 160), QPoint(150, 60), 5, 40, 200);
        ASSERT_TRUE(restsAfterDrag(note)) << c.what;
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->scroller()->state() == QScroller::Inactive; }, 20000));
        EXPECT_EQ(note->verticalScrollBar()->value() > 0, c.noteScrolls) << c.what;
        EXPECT_EQ(form->contentOffset().y() > 0, !c.noteScrolls) << c.what;
        EXPECT_FALSE(note->hasFocus()) << c.what;
    }
}

} // namespace
