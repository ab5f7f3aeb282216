#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/TextView.h"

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
