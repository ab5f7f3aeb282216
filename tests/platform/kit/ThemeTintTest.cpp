#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/OptionBar.h"
#include "platform/kit/PickerSheet.h"
#include "platform/kit/PickerView.h"
#include "platform/kit/PopupMenu.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/SegmentedControl.h"
#include "platform/kit/Slider.h"
#include "platform/kit/StyleTokens.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TextField.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Two of the app's themes whose tints are far apart, and the kit's own blue.
struct ThemeTint
{
    const char* name;
    QColor tint;
};
const ThemeTint kSkyBlue{"skyBlue", QColor(8, 152, 255)};
const ThemeTint kCharmingRed{"charmingRed", QColor(209, 70, 131)};

// Every test leaves the kit's tint as it found it.
class TintGuard
{
public:
    TintGuard() : m_before(StyleTokens::tintColor()) {}
    ~TintGuard() { StyleTokens::setTintColor(m_before); }

private:
    QColor m_before;
};

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

// How many pixels of the shot, inside the area, are the colour (the solid middle of drawn text).
int pixelsOf(const QImage& shot, const QRect& area, const QColor& colour)
{
    int count = 0;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (near(shot.pixelColor(x, y), colour, 6))
                ++count;
    return count;
}

QRect inWindow(QWidget* widget, QWidget* window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// The rows of the area that hold ink: pixels far from the background colour.
int inkHeight(const QImage& shot, const QRect& area, const QColor& background)
{
    int top = -1;
    int bottom = -1;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (!near(shot.pixelColor(x, y), background, 60)) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

// A page with a segmented control, as a settings screen shows one, behind the alerts.
class TintedPage : public ViewController
{
public:
    TintedPage()
    {
        setAutoFillBackground(true);
        segments = new SegmentedControl({QStringLiteral("周"), QStringLiteral("月"), QStringLiteral("年")}, this);
        segments->setGeometry(60, 20, 200, 29);
        segments->setSelectedSegmentIndex(0);
    }
    SegmentedControl* segments;
};

struct TintedScreen
{
    explicit TintedScreen(int height)
    {
        ScreenProfile::setHeight(height);
        page = new TintedPage;
        window.setRootViewController(page);
        window.show();
        TestUi::settle();
    }
    ~TintedScreen() { ScreenProfile::setHeight(568); }

    Window window;
    TintedPage* page = nullptr;
};

class ThemeTintTest : public ::testing::TestWithParam<int>
{
protected:
    TintGuard guard;
};

TEST_P(ThemeTintTest, AlertSheetAndSegmentsDrawInTheThemesTint)
{
    const int height = GetParam();
    for (const ThemeTint& theme : {kSkyBlue, kCharmingRed}) {
        SCOPED_TRACE(theme.name);
        const QColor other = theme.tint == kSkyBlue.tint ? kCharmingRed.tint : kSkyBlue.tint;
        StyleTokens::setTintColor(theme.tint);
        TintedScreen screen(height);
        SegmentedControl* segments = screen.page->segments;

        auto* alert = new AlertView(QStringLiteral("温馨提示"), QStringLiteral("确定要退出登录吗？"),
                                    QStringLiteral("取消"), {QStringLiteral("确定")});
        alert->show();
        TestUi::saveScreenshot(&screen.window, QStringLiteral("kit_alert_%1_%2").arg(theme.name).arg(height));
        QImage shot = screen.window.grab().toImage();
        for (int i : {0, 1}) {
            const QRect button = inWindow(alert->buttonAt(i), &screen.window);
            EXPECT_GT(pixelsOf(shot, button, theme.tint), 5) << "button " << i << " in the theme's tint";
            EXPECT_EQ(pixelsOf(shot, button, other), 0) << "button " << i << " in no other theme's tint";
        }
        alert->pressButton(0);
        TestUi::settle();

        AlertView* sheet = AlertView::actionSheet(QStringLiteral("更换头像"), QStringLiteral("取消"),
                                                  QStringLiteral("删除头像"), {QStringLiteral("拍照")});
        sheet->show();
        TestUi::saveScreenshot(&screen.window, QStringLiteral("kit_action_sheet_%1_%2").arg(theme.name).arg(height));
        shot = screen.window.grab().toImage();
        EXPECT_GT(pixelsOf(shot, inWindow(sheet->buttonAt(1), &screen.window), theme.tint), 5) << "a choice";
        EXPECT_GT(pixelsOf(shot, inWindow(sheet->buttonAt(2), &screen.window), theme.tint), 5) << "cancel";
        const QRect destructive = inWindow(sheet->buttonAt(0), &screen.window);
        EXPECT_GT(pixelsOf(shot, destructive, StyleTokens::destructiveColor()), 5) << "the destructive one stays red";
        EXPECT_EQ(pixelsOf(shot, destructive, theme.tint), 0);
        sheet->pressButton(2);
        TestUi::settle();

        shot = screen.window.grab().toImage();
        const QRect chosen = segments->segmentRect(0).translated(segments->mapTo(&screen.window, QPoint(0, 0)));
        EXPECT_TRUE(near(shot.pixelColor(chosen.left() + 4, chosen.center().y()), theme.tint, 6))
            << "the chosen segment is filled with the tint";
        const QRect unchosen = segments->segmentRect(1).translated(segments->mapTo(&screen.window, QPoint(0, 0)));
        EXPECT_GT(pixelsOf(shot, unchosen.adjusted(2, 2, -2, -2), theme.tint), 3) << "the others' titles in it";
        EXPECT_EQ(pixelsOf(shot, inWindow(segments, &screen.window), other), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothScreens, ThemeTintTest, ::testing::Values(568, 480));

// A theme chosen while kit widgets are open repaints them; a colour a screen set itself stays.
TEST(ThemeChangeTest, OpenKitWidgetsTakeTheNewTintAndOwnColoursStay)
{
    TintGuard guard;
    StyleTokens::setTintColor(kSkyBlue.tint);
    TintedScreen screen(568);
    auto* slider = new Slider(screen.page);
    slider->setGeometry(20, 70, 280, 31);
    slider->setRange(0, 100);
    slider->setValue(80);
    auto* options = new OptionBar({QStringLiteral("体重"), QStringLiteral("体脂")}, screen.page);
    options->setGeometry(0, 110, 320, 40);
    options->setSelectedIndex(0, false);
    auto* ownTint = new SegmentedControl({QStringLiteral("男"), QStringLiteral("女")}, screen.page);
    ownTint->setGeometry(60, 160, 200, 29);
    ownTint->setTintColor(QColor(32, 165, 88));
    ownTint->setSelectedSegmentIndex(1);
    auto* systemButton = new Button(screen.page);
    systemButton->setGeometry(20, 200, 280, 40);
    systemButton->setTitle(QStringLiteral("完成"));
    systemButton->setTitleFont(StyleTokens::font(StyleTokens::Text::Body, QFont::Bold));
    systemButton->setTitleColorFollowsTint(true);
    auto* search = new SearchBar(screen.page);
    search->setGeometry(0, 250, 320, 44);
    for (QWidget* added : {static_cast<QWidget*>(slider), static_cast<QWidget*>(options), static_cast<QWidget*>(ownTint),
                           static_cast<QWidget*>(systemButton), static_cast<QWidget*>(search)})
        added->show();
    auto* alert = new AlertView(QStringLiteral("温馨提示"), QString(), QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->show();
    TestUi::settle();

    StyleTokens::setTintColor(kCharmingRed.tint);
    TestUi::settle();
    // What the screen shows: the window's backing store, which only a repaint changes.
    const auto onScreen = [&screen] { return screen.window.screen()->grabWindow(screen.window.winId()).toImage(); };
    const QImage shot = onScreen();
    const struct {
        const char* what;
        QWidget* widget;
    } followers[] = {{"alert button", alert->buttonAt(1)},
                     {"segmented control", screen.page->segments},
                     {"slider's track", slider},
                     {"option bar", options},
                     {"system button", systemButton}};
    alert->hide();
    TestUi::settle();
    const QImage under = onScreen();
    TestUi::saveScreenshot(&screen.window, QStringLiteral("kit_controls_after_theme_change"));
    for (const auto& f : followers) {
        SCOPED_TRACE(f.what);
        const QImage& picture = f.widget == alert->buttonAt(1) ? shot : under;
        const QRect area = inWindow(f.widget, &screen.window);
        EXPECT_GT(pixelsOf(picture, area, kCharmingRed.tint), 3) << "drawn in the new tint";
        EXPECT_EQ(pixelsOf(picture, area, kSkyBlue.tint), 0) << "no trace of the old one";
    }
    EXPECT_EQ(search->cancelButton()->palette().color(QPalette::ButtonText), kCharmingRed.tint);
    const QRect own = inWindow(ownTint, &screen.window);
    EXPECT_GT(pixelsOf(under, own, QColor(32, 165, 88)), 3) << "a tint set by the screen stays";
    EXPECT_EQ(pixelsOf(under, own, kCharmingRed.tint), 0);

    StyleTokens::setTintColor(QColor());
    EXPECT_EQ(StyleTokens::tintColor(), StyleTokens::defaultTintColor()) << "no theme: the kit's blue";
    alert->pressButton(0);
}

// A theme chosen while a picker sheet and a menu are open: the sheet's "取消" and "确定" take the
// new tint at once; a menu keeps its own colours, the same in every theme.
TEST_P(ThemeTintTest, AnOpenPickerSheetTakesANewThemeAndMenusKeepTheirLook)
{
    const int height = GetParam();
    StyleTokens::setTintColor(kSkyBlue.tint);
    TintedScreen screen(height);
    const auto onScreen = [&screen] { return screen.window.screen()->grabWindow(screen.window.winId()).toImage(); };

    PickerSheet::Wheel kilograms;
    kilograms.rows = QStringList{QStringLiteral("60"), QStringLiteral("61"), QStringLiteral("62")};
    kilograms.unit = QStringLiteral("kg");
    auto* sheet = new PickerSheet(QStringLiteral("目标体重"), {kilograms});
    QPointer<PickerSheet> sheetAlive(sheet);
    sheet->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->geometry() == sheet->backdrop()->cardRestingFrame(); }, 20000));

    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    const struct {
        const char* name;
        PopupMenu::Style style;
        QColor title;
    } menus[] = {{"plain", PopupMenu::Style::Plain, QColor(51, 51, 51)}, {"dark", PopupMenu::Style::Dark, Qt::white}};
    const ThemeTint* themes[] = {&kSkyBlue, &kCharmingRed};
    int shown = 0;
    for (const auto& m : menus) {
        SCOPED_TRACE(m.name);
        auto* menu = new PopupMenu({{QStringLiteral("扫一扫"), icon}, {QStringLiteral("添加好友"), icon}},
                                   [](int) {}, m.style);
        QPointer<PopupMenu> menuAlive(menu);
        menu->showFromRect(QRect(270, 20, 44, 44));
        TestUi::settle();
        QImage menuBefore;
        for (int step = 0; step < 2; ++step) {
            // Each step switches the theme while both stay open.
            const ThemeTint& theme = *themes[(shown + step + 1) % 2];
            const ThemeTint& old = *themes[(shown + step) % 2];
            SCOPED_TRACE(theme.name);
            StyleTokens::setTintColor(theme.tint);
            TestUi::settle();
            const QImage shot = onScreen();
            TestUi::saveScreenshot(&screen.window,
                                   QStringLiteral("kit_sheet_and_%1_menu_%2_%3").arg(m.name, theme.name).arg(height));
            for (Button* button : {sheet->cancelButton(), sheet->doneButton()}) {
                const QRect area = inWindow(button, &screen.window);
                EXPECT_GT(pixelsOf(shot, area, theme.tint), 5) << TestUi::text(button).toStdString() << " in the new tint";
                EXPECT_EQ(pixelsOf(shot, area, old.tint), 0) << TestUi::text(button).toStdString() << " not in the old";
            }
            const QRect card = inWindow(menu->card(), &screen.window);
            EXPECT_GT(pixelsOf(shot, card, m.title), 5) << "the menu's titles in its own colour";
            EXPECT_EQ(pixelsOf(shot, card, theme.tint), 0) << "the menu does not take the tint";
            const QImage menuNow = shot.copy(card);
            if (step == 0)
                menuBefore = menuNow;
            else
                EXPECT_EQ(menuNow, menuBefore) << "the menu looks the same in both themes";
        }
        shown += 2;
        menu->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menuAlive; }, 20000));
    }
    sheet->dismiss();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheetAlive; }, 20000));
}

// Kit widgets carry no style sheets of their own: the colours a screen gives them through their
// palettes are the colours drawn.
TEST(ScreenPaletteTest, ColoursAScreenSetsOnKitWidgetsAreDrawn)
{
    const QColor grouped(239, 239, 244);
    const QColor warning(230, 60, 40);
    QWidget screen;
    screen.resize(320, 300);
    auto* picker = new PickerView(&screen);
    picker->move(0, 0);
    QPalette wheel = picker->palette();
    wheel.setColor(QPalette::Window, grouped);
    picker->setPalette(wheel);
    auto* cell = new TableViewCell(TableViewCell::Style::Value1, &screen);
    cell->setGeometry(0, 230, 320, 44);
    cell->textLabel()->setText(QStringLiteral("目标体重"));
    cell->detailTextLabel()->setText(QStringLiteral("超重"));
    cell->detailTextLabel()->setFont(StyleTokens::font(StyleTokens::Text::Body, QFont::Bold));
    QPalette detail = cell->detailTextLabel()->palette();
    detail.setColor(QPalette::WindowText, warning);
    cell->detailTextLabel()->setPalette(detail);
    // A form field the screen greys, with its text in the warning colour.
    auto* field = new TextField(&screen);
    field->setGeometry(10, 280, 300, 20);
    field->setText(QStringLiteral("体重体重"));
    field->setFont(StyleTokens::font(StyleTokens::Text::Body, QFont::Bold));
    QPalette greyed = field->palette();
    greyed.setColor(QPalette::Base, grouped);
    greyed.setColor(QPalette::Text, warning);
    field->setPalette(greyed);
    screen.show();
    TestUi::settle();

    const QImage shot = screen.grab().toImage();
    EXPECT_TRUE(near(shot.pixelColor(5, 5), grouped, 2)) << "the picker's background";
    const QRect fieldArea = inWindow(field, &screen);
    EXPECT_TRUE(near(shot.pixelColor(fieldArea.right() - 3, fieldArea.center().y()), grouped, 2)) << "the field's box";
    EXPECT_GT(pixelsOf(shot, fieldArea, warning), 3) << "the field's text";
    EXPECT_GT(pixelsOf(shot, inWindow(cell->detailTextLabel(), &screen), warning), 3) << "the cell's detail text";
    EXPECT_EQ(pixelsOf(shot, inWindow(cell->detailTextLabel(), &screen), StyleTokens::secondaryTextColor()), 0);
}

// The app's point is one pixel: a kit text of N pixels stands about N pixels tall on screen,
// whatever the screen's dots per inch make of a point.
TEST(KitFontTest, KitTextsStandAtTheirPixelSizes)
{
    TintGuard guard;
    TintedScreen screen(568);
    auto* alert = new AlertView(QStringLiteral("温馨提示"), QStringLiteral("是否保存本次数据"), QStringLiteral("取消"),
                                {QStringLiteral("确定")});
    alert->show();
    TestUi::settle();
    const QImage shot = screen.window.grab().toImage();
    const QColor card(255, 255, 255);
    const struct {
        const char* what;
        QWidget* widget;
        int pixels;
    } texts[] = {
        {"alert title", TestUi::findWidget(alert, QStringLiteral("alertTitle")), int(StyleTokens::Text::Body)},
        {"alert message", TestUi::findWidget(alert, QStringLiteral("alertMessage")), int(StyleTokens::Text::Footnote)},
        {"alert button", alert->buttonAt(1), int(StyleTokens::Text::Body)},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.what);
        ASSERT_NE(t.widget, nullptr);
        // Chinese characters fill most of their em square, never more. The middle of the widget
        // only: the card's rounded corners show the dim.
        const QRect area = inWindow(t.widget, &screen.window);
        const int ink = inkHeight(shot, area.adjusted(area.width() / 4, 0, -area.width() / 4, 0), card);
        EXPECT_GE(ink, qRound(t.pixels * 0.75));
        EXPECT_LE(ink, t.pixels);
    }
    alert->pressButton(0);
    TestUi::settle();

    // The segmented control's titles, on the page's white.
    const QImage page = screen.window.grab().toImage();
    SegmentedControl* segments = screen.page->segments;
    const QRect title =
        segments->segmentRect(1).adjusted(3, 3, -3, -3).translated(segments->mapTo(&screen.window, QPoint(0, 0)));
    const int ink = inkHeight(page, title, QColor(255, 255, 255));
    EXPECT_GE(ink, qRound(int(StyleTokens::Text::Footnote) * 0.75));
    EXPECT_LE(ink, int(StyleTokens::Text::Footnote));

    // A text that sets no size: the application's default, pixel-sized too (the desktop's is in
    // points, whose pixels follow the screen's dots per inch).
    EXPECT_GT(QApplication::font().pixelSize(), 0) << "the default font is sized in pixels";
    auto* plain = new QLabel(QStringLiteral("体重秤"), screen.page);
    plain->setGeometry(20, 100, 280, 30);
    plain->show();
    TestUi::settle();
    const QImage withLabel = screen.window.grab().toImage();
    const QRect plainArea = inWindow(plain, &screen.window);
    const int plainInk = inkHeight(withLabel, plainArea, withLabel.pixelColor(plainArea.topLeft()));
    EXPECT_GE(plainInk, qRound(int(StyleTokens::Text::Standard) * 0.75));
    EXPECT_LE(plainInk, int(StyleTokens::Text::Standard));
}

} // namespace
