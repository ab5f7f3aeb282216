#include "platform/kit/Button.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/MonthCalendarView.h"
#include "platform/kit/OptionBar.h"
#include "platform/kit/PickerView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/SegmentedControl.h"
#include "platform/kit/Slider.h"
#include "platform/kit/StarRatingView.h"
#include "platform/kit/Switch.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QScroller>
#include <QTest>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

class ThreeRows : public TableViewDataSource, public TableViewDelegate
{
public:
    std::function<void()> selected;
    void didSelectRow(TableView*, const IndexPath&) override { selected(); }
    int numberOfRows(TableView*, int) override { return 3; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& ip) override
    {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
        cell->textLabel()->setText(QStringLiteral("家人 %1").arg(ip.row + 1));
        return cell;
    }
};

class SixtyRows : public PickerViewDataSource, public PickerViewDelegate
{
public:
    int numberOfComponents(PickerView*) override { return 1; }
    int numberOfRows(PickerView*, int) override { return 60; }
    QString titleForRow(PickerView*, int row, int) override { return QStringLiteral("%1 cm").arg(120 + row); }
    std::function<void()> selected;
    void didSelectRow(PickerView*, int, int) override { selected(); }
};

// A form taller than the screen with one of each control on it, and below them a strip of two
// pages whose first holds a picker resting on row 30. Everything a control reports lands in
// `reports`.
class ControlsForm : public QWidget
{
public:
    explicit ControlsForm(int height)
    {
        resize(320, height);
        form = new ScrollView(this);
        form->setGeometry(0, 0, 320, height);
        form->setContentSize(QSize(320, 1600));
        QWidget* content = form->contentView();

        link = new LinkLabel(content);
        link->setGeometry(15, 10, 290, 24);
        link->setDetectsWebAddresses(true);
        link->setText(QStringLiteral("帮助 http://quenvar.com/help"));
        slider = new Slider(content);
        slider->setGeometry(20, 40, 280, 31);
        slider->setRange(0, 100);
        slider->setValue(40);
        button = new Button(content);
        button->setTitle(QStringLiteral("保存"));
        button->setBackgroundColor(QColor(8, 152, 255));
        button->setGeometry(20, 78, 130, 36);
        pushButton = new QPushButton(QStringLiteral("确定"), content);
        pushButton->setGeometry(170, 78, 130, 36);
        toggle = new Switch(content);
        toggle->move(20, 122);
        segments = new SegmentedControl({QStringLiteral("周"), QStringLiteral("月")}, content);
        segments->setGeometry(100, 123, 200, 29);
        segments->setSelectedSegmentIndex(0);
        stars = new StarRatingView(5, content);
        stars->setGeometry(20, 160, 120, 20);
        stars->setEditable(true);
        stars->setRating(2);
        options = new OptionBar({QStringLiteral("体重"), QStringLiteral("体脂"), QStringLiteral("肌肉")}, content);
        options->setGeometry(0, 186, 320, 40);
        table = new TableView(TableView::Style::Plain, content);
        table->setGeometry(0, 232, 320, 132);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->reloadData();
        pager = new ScrollView(content);
        pager->setGeometry(0, 370, 320, 216);
        pager->setPagingEnabled(true);
        pager->setContentSize(QSize(640, 216));
        picker = new PickerView(pager->contentView());
        picker->setGeometry(0, 0, 320, 216);
        picker->setDataSource(&heights);
        picker->setDelegate(&heights);
        picker->reloadAllComponents();
        picker->selectRow(30, 0);
        auto* secondPage = new QLabel(QStringLiteral("第二页"), pager->contentView());
        secondPage->setGeometry(320, 0, 320, 216);
        field = new TextField(content);
        field->setGeometry(15, 560, 290, 30);
        field->setPlaceholder(QStringLiteral("昵称"));
        calendar = new MonthCalendarView(content);
        calendar->setMonth(QDate(2026, 12, 1));
        calendar->setSelectedDate(QDate(2026, 12, 3));
        calendar->setGeometry(0, 600, 320, calendar->fittingHeight());
        note = new TextView(content);
        note->setGeometry(15, calendar->geometry().bottom() + 10, 290, 60);
        note->setText(QStringLiteral("一行备注"));

        const auto report = [this](const QString& what) { return [this, what] { reports << what; }; };
        connect(link, &LinkLabel::linkTapped, this, report("linkTapped"));
        connect(link, &LinkLabel::tapped, this, report("link tapped"));
        connect(slider, &Slider::valueChanged, this, report("slider valueChanged"));
        connect(slider, &Slider::editingFinished, this, report("slider editingFinished"));
        connect(button, &Button::clicked, this, report("button clicked"));
        connect(pushButton, &QPushButton::clicked, this, report("push button clicked"));
        connect(toggle, &Switch::valueChanged, this, report("switch valueChanged"));
        connect(segments, &SegmentedControl::valueChanged, this, report("segments valueChanged"));
        connect(stars, &StarRatingView::ratingChanged, this, report("stars ratingChanged"));
        connect(options, &OptionBar::selectedIndexChanged, this, report("options selectedIndexChanged"));
        rows.selected = report("table rowSelected");
        heights.selected = report("picker rowSelected");
        connect(calendar, &MonthCalendarView::daySelected, this, report("calendar daySelected"));
        connect(field, &TextField::beganEditing, this, report("field beganEditing"));
    }

    ScrollView* form;
    LinkLabel* link;
    Slider* slider;
    Button* button;
    QPushButton* pushButton;
    Switch* toggle;
    SegmentedControl* segments;
    StarRatingView* stars;
    OptionBar* options;
    TableView* table;
    ScrollView* pager;
    PickerView* picker;
    MonthCalendarView* calendar;
    TextField* field;
    TextView* note;
    QStringList reports;

private:
    ThreeRows rows;
    SixtyRows heights;
};

// A finger that goes down on a control, rests there a moment, and moves off along the form (or
// across the page strip): the scroll view takes the finger, the control must act as if never
// touched.
struct DragFromControl {
    const char* name;
    std::function<QWidget*(ControlsForm&)> control;
    std::function<QPoint(ControlsForm&)> pressAt;  // in the control
    QPoint travel;
    std::function<ScrollView*(ControlsForm&)> scrolled;
    std::function<QString(ControlsForm&)> looks;  // what the user sees of the control
};

const QPoint kUp(0, -120);
const QPoint kLeft(-150, 0);

QString downState(const QAbstractButton* button)
{
    return button->isDown() ? QStringLiteral("down") : QStringLiteral("up");
}

ScrollView* theForm(ControlsForm& f)
{
    return f.form;
}

QPoint middleOf(QWidget* widget)
{
    return widget->rect().center();
}

const QList<DragFromControl>& dragsFromControls()
{
    static const QList<DragFromControl> cases{
        {"link", [](ControlsForm& f) -> QWidget* { return f.link; },
         [](ControlsForm& f) {
             const int at = f.link->text().indexOf(QStringLiteral("quenvar"));
             return f.link->characterRect(at).center().toPoint();
         },
         kUp, theForm, [](ControlsForm&) { return QString(); }},
        {"slider thumb", [](ControlsForm& f) -> QWidget* { return f.slider; },
         [](ControlsForm& f) { return f.slider->thumbRect().center().toPoint(); }, kUp, theForm,
         [](ControlsForm& f) { return QString::number(f.slider->value()); }},
        {"button", [](ControlsForm& f) -> QWidget* { return f.button; },
         [](ControlsForm& f) { return middleOf(f.button); }, kUp, theForm,
         [](ControlsForm& f) {
             return downState(f.button) + (f.button->isHighlighted() ? QStringLiteral(" highlighted") : QString());
         }},
        {"Qt push button", [](ControlsForm& f) -> QWidget* { return f.pushButton; },
         [](ControlsForm& f) { return middleOf(f.pushButton); }, kUp, theForm,
         [](ControlsForm& f) { return downState(f.pushButton); }},
        {"switch", [](ControlsForm& f) -> QWidget* { return f.toggle; },
         [](ControlsForm& f) { return middleOf(f.toggle); }, kUp, theForm,
         [](ControlsForm& f) { return downState(f.toggle) + (f.toggle->isOn() ? " on" : " off"); }},
        {"segment", [](ControlsForm& f) -> QWidget* { return f.segments; },
         [](ControlsForm& f) { return f.segments->segmentRect(1).center(); }, kUp, theForm,
         [](ControlsForm& f) { return QString::number(f.segments->selectedSegmentIndex()); }},
        {"stars", [](ControlsForm& f) -> QWidget* { return f.stars; },
         [](ControlsForm& f) { return f.stars->starRect(4).center().toPoint(); }, kUp, theForm,
         [](ControlsForm& f) { return QString::number(f.stars->rating()); }},
        {"option", [](ControlsForm& f) -> QWidget* { return f.options; },
         [](ControlsForm& f) { return f.options->optionRect(2).center(); }, kUp, theForm,
         [](ControlsForm& f) { return QString::number(f.options->selectedIndex()); }},
        {"table row", [](ControlsForm& f) -> QWidget* { return f.table; },
         [](ControlsForm& f) { return f.table->rectForRow({0, 1}).center(); }, kUp, theForm,
         [](ControlsForm& f) {
             TableViewCell* cell = f.table->cellForRow({0, 1});
             return QStringLiteral("%1 %2").arg(cell->isSelected()).arg(cell->isHighlighted());
         }},
        {"picker across pages", [](ControlsForm& f) -> QWidget* { return f.picker; },
         [](ControlsForm& f) { return middleOf(f.picker); }, kLeft,
         [](ControlsForm& f) { return f.pager; },
         [](ControlsForm& f) {
             return QStringLiteral("row %1 at %2")
                 .arg(f.picker->selectedRow(0))
                 .arg(f.picker->column(0)->contentOffset().y() / PickerView::rowHeight);
         }},
        {"text field", [](ControlsForm& f) -> QWidget* { return f.field; },
         [](ControlsForm& f) { return middleOf(f.field); }, kUp, theForm,
         [](ControlsForm& f) { return QApplication::focusWidget() == f.field ? "editing" : "not editing"; }},
        {"short text view", [](ControlsForm& f) -> QWidget* { return f.note; },
         [](ControlsForm& f) { return QPoint(f.note->width() - 20, 40); }, kUp, theForm,
         [](ControlsForm& f) {
             return QStringLiteral("%1, cursor at %2")
                 .arg(QApplication::focusWidget() == f.note ? "editing" : "not editing")
                 .arg(f.note->textCursor().position());
         }},
        {"calendar day", [](ControlsForm& f) -> QWidget* { return f.calendar->dayCell(17); },
         [](ControlsForm& f) { return middleOf(f.calendar->dayCell(17)); }, kUp, theForm,
         [](ControlsForm& f) { return f.calendar->selectedDate().toString(Qt::ISODate); }},
    };
    return cases;
}

class TouchCancelTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { ScreenProfile::setHeight(GetParam()); }
    void TearDown() override { ScreenProfile::setHeight(568); }
};

TEST_P(TouchCancelTest, ADragStartingOnAControlChangesNothing)
{
    ControlsForm screen(GetParam());
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    TestUi::saveScreenshot(&screen, QStringLiteral("kit_touch_cancel_form_%1").arg(GetParam()));

    for (const DragFromControl& drag : dragsFromControls()) {
        SCOPED_TRACE(drag.name);
        screen.form->setContentOffset(QPointF(0, 0));
        QWidget* control = drag.control(screen);
        screen.form->scrollRectToVisible(control->geometry().translated(control->parentWidget()->mapTo(
            screen.form->contentView(), QPoint(0, 0))));
        ScrollView* scrolled = drag.scrolled(screen);
        const QPointF offsetBefore = scrolled->contentOffset();
        const QString looksBefore = drag.looks(screen);
        screen.reports.clear();

        const QPoint from = drag.pressAt(screen);
        Finger::press(control, from);
        // The finger rests long enough for pressed looks to show before it moves off.
        QTest::qWait(TableViewCell::highlightDelayMilliseconds * 2);
        for (int step = 1; step <= 6; ++step)
            Finger::moveTo(control, from + drag.travel * step / 6, 40);
        Finger::release(control, from + drag.travel);
        // Whatever moves after the finger lifts (the form, the pages, the picker) comes to rest.
        const auto still = [&] {
            const QList<ScrollView*> views = screen.findChildren<ScrollView*>();
            return std::all_of(views.begin(), views.end(),
                               [](ScrollView* view) { return view->scroller()->state() == QScroller::Inactive; });
        };
        QTRY_VERIFY(still());
        QCoreApplication::processEvents();

        EXPECT_NE(scrolled->contentOffset(), offsetBefore) << "the drag scrolled";
        EXPECT_EQ(screen.reports, QStringList()) << "the control reported nothing";
        EXPECT_EQ(drag.looks(screen), looksBefore) << "the control looks as before";
        screen.pager->setContentOffset(QPointF(0, 0));
    }

    // The same controls still answer a tap.
    screen.form->setContentOffset(QPointF(0, 0));
    screen.reports.clear();
    const int link = screen.link->text().indexOf(QStringLiteral("quenvar"));
    Finger::tapAt(screen.link, screen.link->characterRect(link).center().toPoint());
    Finger::tapAt(screen.button, middleOf(screen.button));
    Finger::tapAt(screen.stars, screen.stars->starRect(4).center().toPoint());
    screen.form->scrollRectToVisible(screen.field->geometry());
    Finger::tapAt(screen.field, middleOf(screen.field));
    EXPECT_EQ(screen.reports, (QStringList{"linkTapped", "button clicked", "stars ratingChanged", "field beganEditing"}));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, TouchCancelTest, ::testing::Values(568, 480));

} // namespace
