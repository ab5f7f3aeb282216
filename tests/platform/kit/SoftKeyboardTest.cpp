#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"
#include "platform/kit/TopLayer.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(SoftKeyboardTest, TextInputsRaiseItAndItsHeightCanChange)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* text = new TextView;
    auto* readOnly = new QLineEdit;
    readOnly->setReadOnly(true);
    auto* button = new QPushButton(QStringLiteral("ok"));
    layout->addWidget(text);
    layout->addWidget(readOnly);
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    SoftKeyboard* keyboard = SoftKeyboard::shared();
    QSignalSpy frames(keyboard, &SoftKeyboard::willChangeFrame);
    text->setFocus();
    ASSERT_TRUE(keyboard->isShown());
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames.last().first().toRectF(),
              QRectF(0, ScreenProfile::height() - SoftKeyboard::defaultHeight, 320, SoftKeyboard::defaultHeight));

    keyboard->setHeight(252);  // another keyboard, up at once
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames.last().first().toRectF().height(), 252);

    readOnly->setFocus();  // nothing to type into
    EXPECT_FALSE(keyboard->isShown());
    EXPECT_EQ(frames.last().first().toRectF().height(), 0);
    button->setFocus();
    EXPECT_EQ(frames.size(), 3);  // already down: nothing announced
    keyboard->setHeight(216);
    EXPECT_EQ(frames.size(), 3);
}

// In the app's window the keyboard shows its keys where it stands, above the screen, for each
// height it takes, and goes with the focus. A finger there still reaches what lies under the keys,
// and the window of the focused input is the one that shows them.
TEST(SoftKeyboardTest, InTheWindowItShowsItsKeysWhereItStandsAndTakesNoTaps)
{
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        Window window;
        auto* screen = new ViewController;
        window.setRootViewController(screen);
        auto* field = new TextField(screen);
        field->setGeometry(20, 80, 280, 30);
        auto* under = new QPushButton(QStringLiteral("下面"), screen);
        under->setGeometry(0, height - 100, 320, 60);
        under->setFocusPolicy(Qt::NoFocus);  // as the kit's buttons: a tap leaves the typing on
        int taps = 0;
        QObject::connect(under, &QPushButton::clicked, [&] { ++taps; });
        window.show();
        TestUi::settle();
        SoftKeyboard* keyboard = SoftKeyboard::shared();
        EXPECT_EQ(keyboard->view(), nullptr);

        ASSERT_TRUE(TestUi::tap(field));
        TestUi::settle();
        QWidget* keys = keyboard->view();
        ASSERT_NE(keys, nullptr);
        EXPECT_TRUE(keys->isVisible());
        EXPECT_EQ(keys->window(), &window);
        EXPECT_EQ(QRectF(keys->geometry()), keyboard->frame());
        EXPECT_EQ(keys->geometry(), QRect(0, height - 216, 320, 216));
        // Keys, not a slab: the letter keys are white on the keyboard's grey.
        const QImage drawn = keys->grab().toImage();
        EXPECT_EQ(drawn.pixelColor(3 + 13, 8 + 10), QColor(Qt::white)) << "the first letter key";
        EXPECT_NE(drawn.pixelColor(1, 1), QColor(Qt::white)) << "the keyboard's own grey";
        TestUi::saveScreenshot(&window, QStringLiteral("kit_soft_keyboard_%1").arg(height));

        Finger::tapAt(under, QPoint(160, 30));
        EXPECT_EQ(taps, 1) << "the keys take no tap";
        ASSERT_TRUE(keyboard->isShown());

        keyboard->setHeight(252);
        EXPECT_EQ(keys->geometry(), QRect(0, height - 252, 320, 252));
        keyboard->setHeight(SoftKeyboard::defaultHeight);

        // An input of another window takes it there.
        Window other;
        auto* otherScreen = new ViewController;
        other.setRootViewController(otherScreen);
        auto* otherField = new TextField(otherScreen);
        otherField->setGeometry(20, 80, 280, 30);
        other.show();
        otherField->setFocus();
        TestUi::settle();
        ASSERT_NE(keyboard->view(), nullptr);
        EXPECT_EQ(keyboard->view()->window(), &other);

        otherField->clearFocus();
        TestUi::settle();
        EXPECT_FALSE(keyboard->isShown());
        EXPECT_EQ(keyboard->view(), nullptr);
    }
    ScreenProfile::setHeight(568);
}

// A field for numbers brings up a number pad, with a decimal point where it takes fractions, a
// text the letters, their return key labelled as the field asks (a field after a search field
// gets its plain return back). The keys lie above every layer of the window, as the phone's keyboard lies
// above the app: a dimming layer and its panel put up after the keyboard stay under it.
TEST(SoftKeyboardTest, EachFieldGetsItsKeysAndReturnKeyAndTheKeysLieAboveEveryLayer)
{
    Window window;
    auto* screen = new ViewController;
    window.setRootViewController(screen);
    struct Case {
        const char* what;
        TextField::KeyboardType type;
        Qt::EnterKeyType returnKeyType;
        QString keys;
        QString returnKey;
    };
    const Case cases[] = {
        {"a text", TextField::KeyboardType::Default, Qt::EnterKeyDefault, QStringLiteral("letters"), QStringLiteral("换行")},
        {"a message to send", TextField::KeyboardType::Default, Qt::EnterKeySend, QStringLiteral("letters"), QStringLiteral("发送")},
        {"a search", TextField::KeyboardType::Default, Qt::EnterKeySearch, QStringLiteral("letters"), QStringLiteral("搜索")},
        {"a text after a search", TextField::KeyboardType::Default, Qt::EnterKeyDefault, QStringLiteral("letters"), QStringLiteral("换行")},
        {"whole numbers", TextField::KeyboardType::NumberPad, Qt::EnterKeyDefault, QStringLiteral("numberPad"), QString()},
        {"numbers with a fraction", TextField::KeyboardType::DecimalPad, Qt::EnterKeyDefault, QStringLiteral("decimalPad"), QString()},
    };
    QList<TextField*> fields;
    for (const Case& c : cases) {
        auto* field = new TextField(screen);
        field->setKeyboardType(c.type);
        field->setReturnKeyType(c.returnKeyType);
        field->setGeometry(20, 80 + 40 * int(fields.size()), 280, 30);
        fields.append(field);
    }
    window.show();
    TestUi::settle();
    SoftKeyboard* keyboard = SoftKeyboard::shared();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        ASSERT_TRUE(TestUi::tap(fields.at(i)));
        TestUi::settle();
        ASSERT_NE(keyboard->view(), nullptr);
        EXPECT_EQ(keyboard->view()->property("keys").toString(), cases[i].keys);
        if (!cases[i].returnKey.isEmpty())
            EXPECT_EQ(keyboard->view()->property("returnKey").toString(), cases[i].returnKey);
        if (cases[i].returnKeyType == Qt::EnterKeySend)
            TestUi::saveScreenshot(&window, QStringLiteral("kit_soft_keyboard_send_key"));
    }
    const QImage pad = keyboard->view()->grab().toImage();
    EXPECT_EQ(pad.pixelColor(3 + 40, 8 + 10), QColor(Qt::white)) << "the 1 key, a third of the width";
    TestUi::saveScreenshot(&window, QStringLiteral("kit_soft_keyboard_decimal_pad"));

    // A panel over a dimming layer, put up while the keyboard is up, as a dialog with fields is.
    auto* dimming = new QWidget;
    dimming->setObjectName(QStringLiteral("dimmingLayer"));
    ASSERT_TRUE(TopLayer::place(dimming));
    dimming->show();
    TestUi::settle();
    const QWidget* keys = keyboard->view();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(window.children().last(), keys) << "the keys above the dimming layer put up after them";
}
