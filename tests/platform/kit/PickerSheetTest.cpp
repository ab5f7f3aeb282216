// The picker sheet as a hand uses it: it rises from the bottom, its wheels turn, "确定" is the
// owner's to accept and "取消" or the dim cover put it away untouched. As an overlay it covers
// the window, bars included, and keeps its picker and buttons where the owner placed them.
#include "platform/kit/BackdropView.h"
#include "platform/kit/Button.h"
#include "platform/kit/DatePicker.h"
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
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <functional>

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
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->geometry() == sheet->backdrop()->cardRestingFrame(); }, 20000));
    }
    QPoint onCover() const { return QPoint(160, 30); }
    QRect inWindow(QWidget* widget) const { return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size()); }
    // A plain picture with a clear margin, like the app's rounded button pictures.
    static QImage picture(const QColor& color)
    {
        QImage image(100, 43, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter(&image).fillRect(image.rect().adjusted(4, 4, -4, -4), color);
        return image;
    }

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guard; }, 20000));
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
            ASSERT_TRUE(QTest::qWaitFor([&] { return !guard; }, 20000));
            EXPECT_EQ(cancelled.count(), 1);
            EXPECT_EQ(closed.count(), 1);
        } else {
            TestUi::settle();
            ASSERT_TRUE(guard);
            EXPECT_EQ(cancelled.count(), 0);
            TestUi::saveScreenshot(window.get(), QStringLiteral("kit_picker_sheet_confirm_only_%1").arg(GetParam()));
            sheet->dismiss();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !guard; }, 20000));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guard; }, 20000));
    EXPECT_TRUE(BackdropView::shownBackdrops().isEmpty());
}

// The overlay as the owner lays it out: picture cancel, titled confirm, two headed wheels.
TEST_P(PickerSheetTest, AnOverlayHidesTheBarsAndKeepsItsPartsWhereTheyWerePlaced)
{
    const int buttonsY = int(0.7 * GetParam());
    PickerSheet::OverlayLayout layout;
    layout.pickerFrames = {QRect(0, 170, 160, 50), QRect(160, 170, 160, 50)};
    layout.headingBox = QRect(12, 100, 296, 34);
    layout.headingFrames = {QRect(65, 100, 100, 34), QRect(215, 100, 100, 34)};
    layout.cancel.frame = QRect(40, buttonsY, 100, 43);
    layout.cancel.image = picture(QColor(200, 0, 0));
    layout.done.frame = QRect(180, buttonsY, 100, 43);
    layout.done.title = QStringLiteral("确定");
    layout.done.background = QColor(8, 152, 255);
    layout.done.cornerRadius = 5;

    auto* sheet = new PickerSheet(QStringLiteral("腰臀比"),
                                  {centimetres(40, 160, 40, QStringLiteral("腰围")), centimetres(40, 160, 40, QStringLiteral("臀围"))});
    QPointer<PickerSheet> guard(sheet);
    QSignalSpy done(sheet, &PickerSheet::doneTapped);
    QSignalSpy cancelled(sheet, &PickerSheet::cancelled);
    sheet->presentAsOverlay(layout);
    showAndSettle(sheet);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TestUi::isTappable(sheet->doneButton()); }, 20000));

    EXPECT_EQ(sheet->presentation(), PickerSheet::Presentation::Overlay);
    EXPECT_EQ(sheet->backdrop()->geometry(), window->rect());
    EXPECT_EQ(inWindow(sheet->wheelPicker(0)), layout.pickerFrames.at(0));
    EXPECT_EQ(inWindow(sheet->wheelPicker(1)), layout.pickerFrames.at(1));
    // 60 + 50 of columns in a wheel 160 wide: 25 spare on each side.
    EXPECT_EQ(inWindow(sheet->wheelPicker(1)->column(0)), QRect(185, 170, 60, 50));
    EXPECT_EQ(inWindow(sheet->wheelPicker(1)->column(1)), QRect(245, 170, 50, 50));
    EXPECT_EQ(inWindow(sheet->cancelButton()), layout.cancel.frame);
    EXPECT_EQ(inWindow(sheet->doneButton()), layout.done.frame);
    EXPECT_EQ(inWindow(TestUi::find<QWidget>(sheet, "pickerSheetHeading1")), layout.headingFrames.at(1));
    EXPECT_EQ(TestUi::text(sheet->doneButton()), "确定");
    EXPECT_TRUE(TestUi::isTappable(sheet->cancelButton()));
    EXPECT_FALSE(TestUi::find<QWidget>(sheet, "pickerSheetTitle")->isVisibleTo(window.get())) << "no toolbar";

    const QImage shot = window->grab().toImage();
    const auto near = [](QColor seen, QColor wanted) {
        return std::abs(seen.red() - wanted.red()) <= 14 && std::abs(seen.green() - wanted.green()) <= 14
            && std::abs(seen.blue() - wanted.blue()) <= 14;
    };
    const qreal scale = shot.devicePixelRatio();
    const auto pixel = [&](QPoint p) { return shot.pixelColor(QPoint(int(p.x() * scale), int(p.y() * scale))); };
    EXPECT_TRUE(near(pixel(QPoint(160, 10)), QColor(250, 250, 250))) << "the status bar is covered near-white";
    EXPECT_TRUE(near(pixel(QPoint(5, 40)), QColor(250, 250, 250))) << "the navigation bar is covered near-white";
    EXPECT_TRUE(near(pixel(layout.cancel.frame.center()), QColor(200, 0, 0))) << "the cancel picture is drawn";
    EXPECT_TRUE(near(pixel(layout.cancel.frame.topLeft() + QPoint(1, 1)), QColor(250, 250, 250)))
        << "no plate shows around the picture";
    EXPECT_TRUE(near(pixel(layout.done.frame.topLeft() + QPoint(20, 4)), QColor(8, 152, 255))) << "the confirm plate";
    TestUi::saveScreenshot(window.get(), QStringLiteral("kit_picker_overlay_%1").arg(GetParam()));

    PickerTurning::turn(sheet->wheelPicker(1), 5);
    EXPECT_EQ(sheet->selectedRow(1), 45);
    Finger::tapAt(window.get(), onCover());
    TestUi::settle();
    ASSERT_TRUE(guard) << "a tap on the cover is no cancel";
    EXPECT_EQ(cancelled.count(), 0);
    Finger::tapAt(window.get(), layout.done.frame.center());
    EXPECT_EQ(done.count(), 1);
    Finger::tapAt(window.get(), layout.cancel.frame.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guard; }, 20000));
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_TRUE(BackdropView::shownBackdrops().isEmpty());
}

// A full-screen picker, date or wheels, ends its fade drawn as itself: no opacity effect is left on
// it (through one, a real screen leaves the wheels' area unpainted), its wheels shown and drawn.
TEST_P(PickerSheetTest, AnOverlayEndsItsFadeWithItsWheelsDrawnDirectly)
{
    const struct {
        const char* what;
        std::function<PickerSheet*()> make;
    } cases[] = {
        {"time", [] { return new PickerSheet(QStringLiteral("提醒时间"), DatePicker::Mode::Time); }},
        {"birthday", [] { return new PickerSheet(QStringLiteral("生日"), DatePicker::Mode::Date); }},
        {"height", [] { return new PickerSheet(QStringLiteral("身高"), {centimetres(100, 220, 70)}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PickerSheet* sheet = c.make();
        QPointer<PickerSheet> guard(sheet);
        PickerSheet::OverlayLayout layout;
        layout.pickerFrames = {QRect(0, 120, 320, 216)};
        layout.done.frame = QRect(180, int(0.8 * GetParam()), 100, 43);
        layout.done.title = QStringLiteral("确定");
        layout.done.background = QColor(8, 152, 255);
        sheet->presentAsOverlay(layout);
        showAndSettle(sheet);
        QTRY_VERIFY_WITH_TIMEOUT(sheet->graphicsEffect() == nullptr, 20000);
        QWidget* picker = sheet->datePicker() ? static_cast<QWidget*>(sheet->datePicker()) : sheet->wheelPicker(0);
        ASSERT_TRUE(picker);
        EXPECT_TRUE(picker->isVisible());
        for (QWidget* part : picker->findChildren<QWidget*>())
            if (!part->isHidden())
                EXPECT_TRUE(part->isVisible()) << TestUi::describeWidget(part).toStdString();
        // The wheels' rows are drawn: the picker's area is not one flat colour.
        const QImage shot = picker->grab().toImage();
        const QRgb first = shot.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < shot.height() && !varied; y += 2)
            for (int x = 0; x < shot.width() && !varied; x += 2)
                varied = shot.pixel(x, y) != first;
        EXPECT_TRUE(varied);
        sheet->dismiss();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !guard; }, 20000));
    }
}

// A layout without a cancel frame has no cancel, whatever the owner later allows.
TEST_P(PickerSheetTest, AnOverlayWithoutCancelClosesOnlyByItsOwner)
{
    PickerSheet::OverlayLayout layout;
    layout.pickerFrames = {QRect(0, 100, 320, 50)};
    layout.done.frame = QRect(85, int(0.75 * GetParam()), 150, 40);
    layout.done.title = QStringLiteral("确定");
    layout.done.background = QColor(8, 152, 255);
    for (const bool cancellable : {true, false}) {
        SCOPED_TRACE(cancellable);
        auto* sheet = new PickerSheet(QStringLiteral("身高"), {centimetres(100, 220, 70)});
        QPointer<PickerSheet> guard(sheet);
        sheet->presentAsOverlay(layout);
        sheet->setCancellable(cancellable);
        showAndSettle(sheet);
        ASSERT_TRUE(QTest::qWaitFor([&] { return TestUi::isTappable(sheet->doneButton()); }, 20000));
        EXPECT_FALSE(TestUi::isTappable(sheet->cancelButton()));
        Finger::tapAt(window.get(), onCover());
        TestUi::settle();
        ASSERT_TRUE(guard);
        if (!cancellable)
            TestUi::saveScreenshot(window.get(), QStringLiteral("kit_picker_overlay_confirm_only_%1").arg(GetParam()));
        sheet->dismiss();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !guard; }, 20000));
    }
}

INSTANTIATE_TEST_SUITE_P(BothScreens, PickerSheetTest, ::testing::Values(568, 480));

} // namespace
