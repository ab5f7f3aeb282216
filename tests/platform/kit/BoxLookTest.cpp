#include "platform/kit/BoxLook.h"
#include "platform/kit/Button.h"
#include "platform/kit/Label.h"
#include "platform/kit/TextField.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"

#include <QImage>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

const QColor kGround(200, 220, 255);
const QColor kGreen(100, 190, 30);
const QColor kGrey(128, 128, 128);

// The widget drawn at (10, 10) on a coloured ground, as a screen draws it; the picture is of the
// widget's own area.
QImage drawn(QWidget* widget, const QSize& size)
{
    QWidget screen;
    screen.resize(size.width() + 20, size.height() + 20);
    QPalette palette = screen.palette();
    palette.setColor(QPalette::Window, kGround);
    screen.setPalette(palette);
    screen.setAutoFillBackground(true);
    widget->setParent(&screen);
    widget->setGeometry(10, 10, size.width(), size.height());
    return screen.grab().toImage().copy(10, 10, size.width(), size.height());
}

struct BoxCase {
    const char* what;
    std::function<QWidget*(const BoxLook&)> make;
    BoxLook look;
    QSize size;
    QPoint inside;  // a point of the box that no text covers
};

QWidget* label(const QString& text, const BoxLook& look, bool wrapped = false)
{
    auto* made = new Label(text);
    made->setAlignment(Qt::AlignCenter);
    made->setWordWrap(wrapped);
    made->setBoxLook(look);
    return made;
}

QWidget* field(const QString& text, const BoxLook& look)
{
    auto* made = new TextField;
    made->setText(text);
    made->setAlignment(Qt::AlignCenter);
    made->setBoxLook(look);
    return made;
}

// Badges, frames and framed fields: the box fills and frames the widget's bounds with its corners
// rounded, whatever the widget draws on it, and a label with no text still shows its box.
TEST(BoxLookTest, TheBoxFillsAndFramesTheBoundsWithRoundCorners)
{
    const QList<BoxCase> cases{
        {"badge", [](const BoxLook& look) { return label(QStringLiteral("达标"), look); },
         BoxLook::filled(kGreen, 10), QSize(80, 20), QPoint(12, 10)},
        {"wrapped badge", [](const BoxLook& look) { return label(QStringLiteral("两行\n文字"), look, true); },
         BoxLook::filled(kGreen, 8), QSize(80, 40), QPoint(8, 20)},
        {"empty frame", [](const BoxLook& look) { return label(QString(), look); },
         BoxLook::framed(1, kGrey, 3), QSize(21, 18), QPoint(10, 9)},
        {"empty ring", [](const BoxLook& look) { return label(QString(), look); },
         BoxLook::framed(1, kGrey, 26), QSize(53, 53), QPoint(26, 26)},
        {"framed field", [](const BoxLook& look) { return field(QStringLiteral("120"), look); },
         BoxLook::framed(1, kGrey, 5, Qt::white), QSize(80, 25), QPoint(6, 12)},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage picture = drawn(c.make(c.look), c.size);
        const QColor inside = c.look.background.alpha() == 0 ? kGround : c.look.background;
        const QColor edge = c.look.borderWidth > 0 ? c.look.borderColor : c.look.background;
        EXPECT_EQ(picture.pixelColor(0, 0), kGround) << "the corner is round";
        EXPECT_EQ(picture.pixelColor(c.inside), inside);
        // Where the edges run straight, their pixels are wholly the border's (or the fill's).
        if (c.look.cornerRadius * 2 < c.size.width() - 2) {
            EXPECT_EQ(picture.pixelColor(c.size.width() / 2, 0), edge) << "top edge";
            EXPECT_EQ(picture.pixelColor(c.size.width() / 2, c.size.height() - 1), edge) << "bottom edge";
        }
    }
}

TEST(BoxLookTest, ALabelWithoutABoxDrawsNoGround)
{
    const QImage picture = drawn(label(QStringLiteral("达标"), BoxLook()), QSize(80, 20));
    EXPECT_EQ(picture.pixelColor(0, 0), kGround);
    EXPECT_EQ(picture.pixelColor(12, 10), kGround);
}

// A flat button with its own colour while pressed, as the chat's bar buttons are: the colour
// follows the finger and goes back when the press is cancelled.
TEST(BoxLookTest, AButtonShowsItsPressedColourOnlyWhilePressed)
{
    QWidget screen;
    screen.resize(100, 60);
    auto* button = new Button(&screen);
    button->setGeometry(10, 10, 60, 32);
    button->setBackgroundColor(Qt::white);
    button->setBackgroundColor(QColor(220, 220, 220), Button::State::Highlighted);
    button->setBorderWidth(1);
    button->setBorderColor(QColor(200, 200, 200));
    button->setCornerRadius(5);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    const auto colourAt = [&](const QPoint& point) { return button->grab().toImage().pixelColor(point); };

    EXPECT_EQ(colourAt(QPoint(30, 16)), QColor(Qt::white));
    EXPECT_EQ(colourAt(QPoint(30, 0)), QColor(200, 200, 200)) << "border";
    Finger::press(button, QPoint(30, 16));
    EXPECT_EQ(colourAt(QPoint(30, 16)), QColor(220, 220, 220));
    EXPECT_EQ(colourAt(QPoint(30, 0)), QColor(200, 200, 200)) << "the border stays";
    button->touchCancelled();
    EXPECT_EQ(colourAt(QPoint(30, 16)), QColor(Qt::white));
    Finger::release(button, QPoint(30, 16));
    EXPECT_EQ(button->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(button->backgroundColor(Button::State::Highlighted), QColor(220, 220, 220));
}

} // namespace
