#include "platform/kit/Label.h"

#include <QApplication>
#include <QImage>

#include <functional>

#include <gtest/gtest.h>

namespace {

QFont fontOfPixels(int size, bool bold = false)
{
    QFont font;
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

// Both labels set up alike and drawn as a screen draws them, inside a parent that owns them.
QImage drawn(QLabel* label, const std::function<void(QLabel*)>& setUp, const QSize& size)
{
    QWidget screen;
    screen.resize(size.width() + 20, size.height() + 20);
    screen.setPalette(QPalette(Qt::black, Qt::white));
    screen.setAutoFillBackground(true);
    label->setParent(&screen);
    label->setGeometry(10, 10, size.width(), size.height());
    setUp(label);
    return screen.grab().toImage();
}

const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

struct Look {
    const char* what;
    QSize size;
    std::function<void(QLabel*)> setUp;
};

void expectSameAsQLabel(const Look& look)
{
    const QImage expected = drawn(new QLabel, look.setUp, look.size);
    const QImage actual = drawn(new Label, look.setUp, look.size);
    EXPECT_TRUE(expected == actual) << look.what;
}

std::function<void(QLabel*)> text(const QString& words, Qt::Alignment align, const QFont& font = fontOfPixels(15),
                                  const QColor& color = QColor(51, 51, 51))
{
    return [=](QLabel* label) {
        label->setFont(font);
        label->setAlignment(align);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
        label->setText(words);
    };
}

TEST(LabelTest, DrawsPlainTextExactlyAsQLabel)
{
    const Look looks[] = {
        {"centred Chinese", {200, 30}, text(QStringLiteral("体重 65.3 公斤"), Qt::AlignCenter)},
        {"left, large bold digits", {150, 70}, text(QStringLiteral("65.3"), left, fontOfPixels(55, true))},
        {"right, trailing spaces", {150, 30}, text(QStringLiteral("kg  "), right)},
        {"leading spaces, centred", {150, 30}, text(QStringLiteral("  kg"), Qt::AlignCenter)},
        {"top and bottom", {150, 50}, text(QStringLiteral("上"), Qt::AlignTop | Qt::AlignHCenter)},
        {"bottom right", {150, 50}, text(QStringLiteral("下"), Qt::AlignBottom | Qt::AlignRight)},
        {"default alignment", {150, 50}, text(QStringLiteral("默认"), Qt::Alignment())},
        {"odd room, fractional centre", {101, 31}, text(QStringLiteral("BMI 21.3"), Qt::AlignCenter, fontOfPixels(13))},
        {"wider than its room, clipped", {40, 20}, text(QStringLiteral("这一行比标签宽得多"), Qt::AlignCenter)},
        {"taller than its room", {80, 10}, text(QStringLiteral("高"), left, fontOfPixels(30))},
        {"several lines", {150, 80}, text(QStringLiteral("第一行\n第二行\r第三\t行"), Qt::AlignCenter)},
        {"more lines than room", {150, 30}, text(QStringLiteral("一\n二\n三\n四"), Qt::AlignTop | Qt::AlignLeft)},
        {"emoji and Latin", {200, 30}, text(QStringLiteral("早上好 \U0001F600 ok"), left)},
        {"ampersand stays", {150, 30}, text(QStringLiteral("A & B"), left)},
        {"margin", {150, 40},
         [](QLabel* label) {
             text(QStringLiteral("边距"), Qt::AlignRight | Qt::AlignTop)(label);
             label->setMargin(6);
         }},
        {"coloured by its role", {150, 30},
         [](QLabel* label) {
             text(QStringLiteral("角色"), left)(label);
             QPalette palette = label->palette();
             palette.setColor(QPalette::ButtonText, Qt::red);
             label->setPalette(palette);
             label->setForegroundRole(QPalette::ButtonText);
         }},
        // Left to QLabel, and still drawn as it draws them.
        {"rich text", {150, 30}, text(QStringLiteral("<b>粗</b>体"), left)},
        {"word wrapped", {60, 80},
         [](QLabel* label) {
             text(QStringLiteral("一段会折行的文字"), left)(label);
             label->setWordWrap(true);
         }},
        {"disabled", {150, 30},
         [](QLabel* label) {
             text(QStringLiteral("灰"), left)(label);
             label->setEnabled(false);
         }},
        {"underlined", {150, 30}, text(QStringLiteral("下划线"), left, [] {
                                           QFont font = fontOfPixels(15);
                                           font.setUnderline(true);
                                           return font;
                                       }())},
        {"style sheet", {150, 30},
         [](QLabel* label) {
             text(QStringLiteral("样式"), left)(label);
             label->setStyleSheet(QStringLiteral("color: blue;"));
         }},
        {"framed", {150, 30},
         [](QLabel* label) {
             text(QStringLiteral("框"), left)(label);
             label->setFrameStyle(QFrame::Box | QFrame::Plain);
         }},
    };
    for (const Look& look : looks)
        expectSameAsQLabel(look);
}

TEST(LabelTest, FollowsChangesOfTextFontAndSize)
{
    struct Change {
        const char* what;
        std::function<void(QLabel*)> change;
    };
    const Change changes[] = {
        {"new text", [](QLabel* label) { label->setText(QStringLiteral("70.1")); }},
        {"same length text", [](QLabel* label) { label->setText(QStringLiteral("56.3")); }},
        {"larger font", [](QLabel* label) { label->setFont(fontOfPixels(40)); }},
        {"taller", [](QLabel* label) { label->resize(label->width(), 60); }},
        {"wider", [](QLabel* label) { label->resize(200, label->height()); }},
        {"becomes rich", [](QLabel* label) { label->setText(QStringLiteral("<i>65.3</i>")); }},
        {"becomes plain format", [](QLabel* label) { label->setTextFormat(Qt::PlainText); }},
        {"marks become rich once the format allows it", [](QLabel* label) {
             label->setTextFormat(Qt::PlainText);
             label->setText(QStringLiteral("<b>65.3</b>"));
             label->parentWidget()->grab();
             label->setTextFormat(Qt::AutoText);
         }},
        {"new colour", [](QLabel* label) {
             QPalette palette = label->palette();
             palette.setColor(QPalette::WindowText, Qt::green);
             label->setPalette(palette);
         }},
    };
    for (const Change& c : changes) {
        // Drawn once before the change, so a kept layout would show.
        const auto before = text(QStringLiteral("65.3"), Qt::AlignCenter, fontOfPixels(20));
        const Look look{c.what, {120, 40}, [&](QLabel* label) {
                            before(label);
                            label->parentWidget()->grab();
                            c.change(label);
                        }};
        expectSameAsQLabel(look);
    }
}

} // namespace
