// The picker sheet as a hand uses it: it rises from the bottom, its wheels turn, "确定" is the
// owner's to accept and "取消" or the dim cover put it away untouched.
#include "platform/kit/BackdropView.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PickerSheet.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"

#include "support/Finger.h"
#include "support/PickerTurning.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

PickerSheet::Wheel centimetres(int first, int last, int selected, const QString& heading = QString())
{
    PickerSheet::Wheel wheel;
    for (int value = first; value <= last; ++value)
        wheel.rows << QString::number(value);
    wheel.selectedRow = selected;
    wheel.unit = QStringLiteral("cm");
    wheel.heading = heading;
    return wheel;
}

class PickerSheetTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ScreenProfile::setHeight(GetParam());
        window = std::make_unique<Window>();
        page = new ViewController;
        page->setTitle(QStringLiteral("页面"));
        window->setRootViewController(new NavigationController(page));
        window->show();
        TestUi::settle();
    }
    void TearDown() override
    {
        window.reset();
        TestUi::settle();
        ScreenProfile::setHeight(568);
    }

    // Shows the sheet and waits until it rests.
    void showAndSettle(PickerSheet* sheet)
    {
        sheet->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->geometry() == sheet->backdrop()->cardRestingFrame(); }, 3000));
    }
    QPoint onCover() const { return QPoint(160, 30); }

    std::unique_ptr<Window> window;
    ViewController* page = nullptr;
};

TEST_P(PickerSheetTest, TurnedWheelsAreReadAndDoneIsTheOwnersToAccept)
{
    auto* sheet = new PickerSheet(QStringLiteral("腰臀比"),
                                  {centimetres(40, 160, 40, QStringLiteral("腰围")), centimetres(40, 160, 40, QStringLiteral("臀围"))});
    QPointer<PickerSheet> guard(sheet);
    QSignalSpy done(sheet, &PickerSheet::doneTapped);
    QSignalSpy cancelled(sheet, &PickerSheet::cancelled);
    showAndSettle(sheet);
    EXPECT_EQ(sheet->geometry(), QRect(0, GetParam() - sheet->height(), 320, sheet->height())) << "on the bottom edge";
    EXPECT_EQ(sheet->backdrop()->geometry(), window->rect()) << "the dim cover spans the bars too";
    EXPECT_EQ(TestUi::text(TestUi::find(sheet, "pickerSheetTitle")), "腰臀比");
    EXPECT_EQ(TestUi::text(sheet->cancelButton()), "取消");
    EXPECT_EQ(TestUi::text(sheet->doneButton()), "确定");
    EXPECT_EQ(TestUi::text(TestUi::find(sheet, "pickerSheetHeading0")), "腰围");
    EXPECT_EQ(TestUi::text(TestUi::find(sheet, "pickerSheetHeading1")), "臀围");
    EXPECT_EQ(sheet->wheelPicker(0)->titleForRow(0, 1), "cm");

    PickerTurning::turn(sheet->wheelPicker(0), 40);
    PickerTurning::turn(sheet->wheelPicker(1), -3);
    EXPECT_EQ(sheet->selectedRow(0), 80);
    EXPECT_EQ(sheet->selectedRow(1), 37);
    TestUi::saveScreenshot(window.get(), QStringLiteral("kit_picker_sheet_wheels_%1").arg(GetParam()));

    TestUi::tap(sheet->doneButton());
    EXPECT_EQ(done.count(), 1);
    TestUi::settle();
    ASSERT_TRUE(guard) << "an owner that refuses the choice keeps the sheet up";
    EXPECT_FALSE(sheet->isClosing());
    sheet->dismiss();
    if (guard)
        sheet->doneButton()->click();
    EXPECT_EQ(done.count(), 1) << "a closing sheet answers no more";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guard; }, 3000));
    EXPECT_EQ(cancelled.count(), 0);
    EXPECT_TRUE(BackdropView::shownBackdrops().isEmpty());
}

// Every way out but "确定", with and without the cancel button.
TEST_P(PickerSheetTest, CancellingLeavesTheSheetOnlyWhereAllowed)
{
    const struct
    {
        bool cancellable;
        bool byCover;
        bool closes;
    } cases[] = {{true, false, true}, {true, true, true}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cancellable " << c.cancellable << ", by cover " << c.byCover);
        auto* sheet = new PickerSheet(QStringLiteral("身高"), {centimetres(100, 220, 70)});
        sheet->setCancellable(c.cancellable);
        QPointer<PickerSheet> guard(sheet);
        QSignalSpy cancelled(sheet, &PickerSheet::cancelled);
        QSignalSpy closed(sheet, &PickerSheet::closed);
        showAndSettle(sheet);
        EXPECT_EQ(TestUi::isTappable(sheet->cancelButton()), c.cancellable);
        if (c.byCover)
            Finger::tapAt(window.get(), onCover());
        else
            TestUi::tap(sheet->cancelButton());
        if (c.closes) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !guard; }, 3000));
            EXPECT_EQ(cancelled.count(), 1);
            EXPECT_EQ(closed.count(), 1);
        } else {
            TestUi::settle();
            ASSERT_TRUE(guard);
            EXPECT_EQ(cancelled.count(), 0);
            TestUi::saveScreenshot(window.get(), QStringLiteral("kit_picker_sheet_confirm_only_%1").arg(GetParam()));
            sheet->dismiss();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !guard; }, 3000));
        }
    }
}

TEST_P(PickerSheetTest, ADateSheetTurnsItsDayWheels)
{
    auto* sheet = new PickerSheet(QStringLiteral("生日"), DatePicker::Mode::Date);
    sheet->datePicker()->setMinimumDate(QDate(1946, 1, 1));
    sheet->datePicker()->setMaximumDate(QDate(2026, 6, 15));
    sheet->datePicker()->setDate(QDate(1990, 1, 31));
    showAndSettle(sheet);
    PickerView* wheels = sheet->datePicker()->pickerView();
    PickerTurning::turn(wheels, 1, 1);  // to February: the 31st becomes its last day
    EXPECT_EQ(sheet->datePicker()->date(), QDate(1990, 2, 28));
    TestUi::saveScreenshot(window.get(), QStringLiteral("kit_picker_sheet_date_%1").arg(GetParam()));
    sheet->dismiss();
}

// The sheet goes with the screen it edits for.
TEST_P(PickerSheetTest, ASheetClosesWithItsOwner)
{
    auto* owner = new QObject;
    auto* sheet = new PickerSheet(QStringLiteral("身高"), {centimetres(100, 220, 70)});
    QPointer<PickerSheet> guard(sheet);
    sheet->closesWith(owner);
    showAndSettle(sheet);
    delete owner;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guard; }, 3000));
    EXPECT_TRUE(BackdropView::shownBackdrops().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BothScreens, PickerSheetTest, ::testing::Values(568, 480));

} // namespace
