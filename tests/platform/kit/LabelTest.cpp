#include "platform/kit/Label.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QtMath>

#include <functional>
#include <vector>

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

// Qt's label as the kit's starts: showing plain text.
QLabel* plainQLabel()
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    return label;
}

void expectSameAsQLabel(const Look& look)
{
    const QImage expected = drawn(plainQLabel(), look.setUp, look.size);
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

std::vector<Look> looks()
{
    return {
        {"centred Chinese", {200, 30}, text(QStringLiteral("体重 65.3 公斤"), Qt::AlignCenter)},
        {"left, large bold digits", {150, 70}, text(QStringLiteral("65.3"), left, fontOfPixels(55, true))},
        {"right, trailing spaces", {150, 30}, text(QStringLiteral("kg  "), right)},
        {"leading spaces, centred", {150, 30}, text(QStringLiteral("  kg"), Qt::AlignCenter)},
        {"top and bottom", {150, 50}, text(QStringLiteral("上"), Qt::AlignTop | Qt::AlignHCenter)},
        {"bottom right", {150, 50}, text(QStringLiteral("下"), Qt::AlignBottom | Qt::AlignRight)},
        {"default alignment", {150, 50}, text(QStringLiteral("默认"), Qt::Alignment())},
        {"odd room, fractional centre", {101, 31}, text(QStringLiteral("BMI 21.3"), Qt::AlignCenter, fontOfPixels(13))},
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
        {"rich text", {150, 30},
         [](QLabel* label) {
             label->setTextFormat(Qt::RichText);
             text(QStringLiteral("<b>粗</b>体"), left)(label);
         }},
        {"marks in plain text", {150, 30}, text(QStringLiteral("<b>粗</b>体 &lt;"), left)},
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
        // Nothing to show: cleared, and cleared with a frame, a style-sheet background, a picture.
        {"cleared", {150, 30}, text(QString(), Qt::AlignCenter)},
        {"cleared, framed", {150, 30},
         [](QLabel* label) {
             text(QString(), left)(label);
             label->setFrameStyle(QFrame::Box | QFrame::Plain);
         }},
        {"cleared, style-sheet background", {150, 30},
         [](QLabel* label) {
             text(QString(), left)(label);
             label->setStyleSheet(QStringLiteral("background: #68c4f0;"));
         }},
        {"picture, no text", {40, 30},
         [](QLabel* label) {
             QPixmap picture(20, 20);
             picture.fill(Qt::magenta);
             label->setPixmap(picture);
         }},
    };
}

TEST(LabelTest, DrawsPlainTextExactlyAsQLabel)
{
    for (const Look& look : looks())
        expectSameAsQLabel(look);
}

// A line wider than the label ends in "…" where the room ends, as QLabel would draw the shortened
// line; lines that fit stay whole.
TEST(LabelTest, ALineWiderThanItsRoomEndsInAnEllipsis)
{
    const struct {
        const char* what;
        QString words;
        QSize size;
        Qt::Alignment align;
    } cases[] = {
        {"centred", QStringLiteral("这一行比标签宽得多"), {40, 20}, Qt::AlignCenter},
        {"left, a plan scheme's row", QStringLiteral("B 增肌增重：力量训练，吃够蛋白质"), {220, 40}, left},
        {"second of two lines", QStringLiteral("短\n这一行比标签宽得多得多"), {100, 50}, left},
    };
    for (const auto& c : cases) {
        const QFont font = fontOfPixels(15);
        const QFontMetricsF metrics(font);
        QStringList lines = c.words.split(QLatin1Char('\n'));
        for (QString& line : lines)
            line = metrics.elidedText(line, Qt::ElideRight, c.size.width());
        const QString shortened = lines.join(QLatin1Char('\n'));
        ASSERT_NE(shortened, c.words) << c.what;
        ASSERT_TRUE(shortened.contains(QChar(0x2026))) << c.what;
        const QImage expected = drawn(plainQLabel(), text(shortened, c.align, font), c.size);
        const QImage actual = drawn(new Label, text(c.words, c.align, font), c.size);
        EXPECT_TRUE(expected == actual) << c.what;
    }
}

// Whether a line is cut is decided at the room's last pixel, by the line's whole advance: a room
// as wide as the widest line keeps every line whole, one pixel less cuts it, trailing spaces and
// the second of two lines included.
TEST(LabelTest, ALineIsCutOnlyWhereItIsWiderThanItsRoom)
{
    const QFont font = fontOfPixels(15);
    const QFontMetricsF metrics(font);
    const QString texts[] = {QStringLiteral("65.3 kg"), QStringLiteral("测量数据已保存"), QStringLiteral("alice    "),
                             QStringLiteral("短\n体重 65.3 公斤"), QStringLiteral("－－")};
    for (const QString& words : texts) {
        qreal widest = 0;
        for (const QString& line : words.split(QLatin1Char('\n')))
            widest = qMax(widest, metrics.horizontalAdvance(line));
        const int whole = qCeil(widest);
        for (int width : {whole, whole - 1}) {
            QStringList lines = words.split(QLatin1Char('\n'));
            for (QString& line : lines)
                line = metrics.elidedText(line, Qt::ElideRight, width);
            const QString shown = lines.join(QLatin1Char('\n'));
            ASSERT_EQ(shown == words, width == whole) << words.toStdString() << " in " << width;
            const QSize size(width, 50);
            const QImage expected = drawn(plainQLabel(), text(shown, left, font), size);
            const QImage actual = drawn(new Label, text(words, left, font), size);
            EXPECT_TRUE(expected == actual) << words.toStdString() << " in " << width;
        }
    }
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
        {"becomes rich", [](QLabel* label) {
             label->setTextFormat(Qt::RichText);
             label->setText(QStringLiteral("<i>65.3</i>"));
         }},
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
        {"new alignment", [](QLabel* label) { label->setAlignment(Qt::AlignRight | Qt::AlignBottom); }},
        {"margin", [](QLabel* label) { label->setMargin(4); }},
        {"moved", [](QLabel* label) { label->move(label->x() + 3, label->y() + 1); }},
    };
    for (const Change& c : changes) {
        // Drawn thrice before the change, so a kept layout or kept ink would show.
        const auto before = text(QStringLiteral("65.3"), Qt::AlignCenter, fontOfPixels(20));
        const Look look{c.what, {120, 40}, [&](QLabel* label) {
                            before(label);
                            for (int i = 0; i < 3; ++i)
                                label->parentWidget()->grab();
                            c.change(label);
                        }};
        expectSameAsQLabel(look);
    }
}

// A screen with one label, painted as a window repaints: again and again, mostly unchanged.
class Repainted
{
public:
    Repainted(QLabel* label, const Look& look, const QColor& background)
    {
        m_screen.resize(look.size.width() + 20, look.size.height() + 20);
        if (background.isValid()) {
            m_screen.setPalette(QPalette(Qt::black, background));
            m_screen.setAutoFillBackground(true);
        }
        label->setParent(&m_screen);
        label->setGeometry(10, 10, look.size.width(), look.size.height());
        look.setUp(label);
        m_label = label;
    }
    QLabel* label() const { return m_label; }
    // Drawn over a clear image where the screen has no background, as into a translucent window.
    QImage paint(qreal scale = 1)
    {
        QImage image(m_screen.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(scale, scale);
        m_screen.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
        return image;
    }

private:
    QWidget m_screen;
    QLabel* m_label = nullptr;
};

TEST(LabelTest, DrawnAgainLooksAsQLabel)
{
    std::vector<Look> cases = looks();
    cases.push_back({"see-through colour", {200, 30},
                     text(QStringLiteral("半透明 65.3"), Qt::AlignCenter, fontOfPixels(18), QColor(20, 120, 200, 140))});
    cases.push_back({"white on colour", {120, 60}, text(QStringLiteral("98."), left, fontOfPixels(50), Qt::white)});
    cases.push_back({"a tall page of lines", {320, 300},
                     text(QStringLiteral("一\n二\n三\n四\n五\n六\n七\n八\n九\n十"), Qt::AlignTop | Qt::AlignLeft,
                          fontOfPixels(24))});
    const QColor backgrounds[] = {Qt::white, QColor(104, 196, 240), QColor()};
    for (const Look& look : cases) {
        for (const QColor& background : backgrounds) {
            Repainted expected(plainQLabel(), look, background);
            Repainted actual(new Label, look, background);
            for (int paint = 1; paint <= 4; ++paint)
                EXPECT_TRUE(expected.paint() == actual.paint())
                    << look.what << ", paint " << paint << " over " << qPrintable(background.name(QColor::HexArgb));
        }
    }
}

TEST(LabelTest, DrawnAgainThroughAScalingPainterLooksAsQLabel)
{
    const Look look{"scaled", {120, 40}, text(QStringLiteral("体重 65.3"), Qt::AlignCenter, fontOfPixels(16))};
    Repainted expected(plainQLabel(), look, Qt::white);
    Repainted actual(new Label, look, Qt::white);
    for (int paint = 1; paint <= 2; ++paint)
        EXPECT_TRUE(expected.paint() == actual.paint()) << "paint " << paint;
    for (const qreal scale : {2.0, 1.5})
        EXPECT_TRUE(expected.paint(scale) == actual.paint(scale)) << "scale " << scale;
}

TEST(LabelTest, TextsThatComeBackAreDrawnAsTheyAreNow)
{
    // A status line that goes back and forth, painted in between, changing colour and size once.
    const Look look{"status", {220, 30}, text(QStringLiteral("请稍候"), Qt::AlignCenter, fontOfPixels(18))};
    Repainted expected(plainQLabel(), look, Qt::white);
    Repainted actual(new Label, look, Qt::white);
    struct Step {
        const char* what;
        std::function<void(QLabel*)> change;
    };
    const auto say = [](const char* words) {
        return [words](QLabel* label) { label->setText(QString::fromUtf8(words)); };
    };
    const Step steps[] = {
        {"waiting", say("请稍候")},
        {"failed", say("抱歉")},
        {"waiting again", say("请稍候")},
        {"failed again", say("抱歉")},
        {"waiting, red",
         [&](QLabel* label) {
             say("请稍候")(label);
             QPalette palette = label->palette();
             palette.setColor(QPalette::WindowText, Qt::red);
             label->setPalette(palette);
         }},
        {"failed, red", say("抱歉")},
        {"failed, larger", [](QLabel* label) { label->setFont(fontOfPixels(24)); }},
        {"waiting, larger", say("请稍候")},
        {"a third text", say("网络不给力")},
        {"waiting, larger again", say("请稍候")},
    };
    for (const Step& step : steps) {
        step.change(expected.label());
        step.change(actual.label());
        for (int paint = 1; paint <= 3; ++paint)
            EXPECT_TRUE(expected.paint() == actual.paint()) << step.what << ", paint " << paint;
    }
}

} // namespace

namespace {

// A screen drawn into an image of a pixel ratio, as a window or a grab draws it.
QImage rendered(QWidget& screen, qreal ratio)
{
    QImage image(screen.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    screen.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

struct Shown {
    QString words = QStringLiteral("体重 65.3 公斤");
    QFont font = fontOfPixels(16);
    QSize size{160, 30};
    QColor colour{51, 51, 51};
    QPalette::ColorRole role = QPalette::WindowText;
    Qt::Alignment align = Qt::AlignCenter;
    qreal ratio = 1;
};

// Two labels on one screen showing `shown`: one the app's, one Qt's.
struct SideBySide {
    QWidget screen;
    QLabel* ours = new Label(&screen);
    QLabel* qts = [this] {
        auto* label = new QLabel(&screen);
        label->setTextFormat(Qt::PlainText);
        return label;
    }();
    explicit SideBySide(const Shown& shown)
    {
        screen.resize(shown.size.width() + 20, 2 * shown.size.height() + 30);
        show(shown);
    }
    void show(const Shown& shown)
    {
        int top = 10;
        for (QLabel* label : {ours, qts}) {
            label->setGeometry(10, top, shown.size.width(), shown.size.height());
            label->setFont(shown.font);
            label->setAlignment(shown.align);
            QPalette palette = label->palette();
            palette.setColor(shown.role, shown.colour);
            label->setPalette(palette);
            label->setForegroundRole(shown.role);
            top += shown.size.height() + 10;
        }
        // A line wider than the label ends in "…" in the app's label, where Qt's is cut off.
        ours->setText(shown.words);
        QStringList lines = shown.words.split(QLatin1Char('\n'));
        for (QString& line : lines) {
            if (QFontMetricsF(shown.font).horizontalAdvance(line) > shown.size.width())
                line = QFontMetricsF(shown.font).elidedText(line, Qt::ElideRight, shown.size.width());
        }
        qts->setText(lines.join(QLatin1Char('\n')));
    }
    // The app's label drawn as Qt's label beside it is.
    bool alike(const Shown& shown)
    {
        const QImage image = rendered(screen, shown.ratio);
        const int r = int(shown.ratio);
        const QSize size = shown.size * r;
        return image.copy(QRect(QPoint(10, 10) * r, size))
               == image.copy(QRect(QPoint(10, shown.size.height() + 20) * r, size));
    }
};

} // namespace

// Laid-out texts are kept between paints and shared between labels: each thing that makes the
// text look different must give a label the pixels of a label that never drew before. Each case
// is drawn first as `before` (three times, so its layout and ink are kept, and by a second
// label too), then changed; the changed label and a new one must draw as QLabel.
TEST(LabelTest, KeptTextsNeverShowForAnotherTextFontRoomColourOrPixelRatio)
{
    const Shown before;
    QFont bold = before.font;
    bold.setBold(true);
    QFont wider = before.font;
    wider.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    struct Case {
        const char* what;
        std::function<void(Shown&)> change;
        // What the first look changes of `before`, if anything.
        std::function<void(Shown&)> first = {};
    };
    const Case cases[] = {
        {"another text", [](Shown& s) { s.words = QStringLiteral("体重 56.3 公斤"); }},
        {"a text one character longer", [](Shown& s) { s.words = QStringLiteral("体重 65.3 公斤。"); }},
        {"a larger font", [](Shown& s) { s.font = fontOfPixels(20); }},
        {"a bold font", [&](Shown& s) { s.font = bold; }},
        {"a font with wider spacing", [&](Shown& s) { s.font = wider; }},
        {"narrower, the line now cut", [](Shown& s) { s.size.setWidth(70); }},
        {"wider", [](Shown& s) { s.size.setWidth(220); }},
        {"lower, lines cut", [](Shown& s) { s.size.setHeight(22); },
         [](Shown& s) {
             s.words = QStringLiteral("一\n二\n三");
             s.size.setHeight(70);
         }},
        {"another colour", [](Shown& s) { s.colour = QColor(212, 103, 149); }},
        {"a see-through colour", [](Shown& s) { s.colour = QColor(20, 120, 200, 140); }},
        {"coloured by another role of the palette", [](Shown& s) {
             s.role = QPalette::ButtonText;
             s.colour = Qt::darkGreen;
         }},
        {"aligned right", [](Shown& s) { s.align = Qt::AlignRight | Qt::AlignVCenter; }},
        {"twice the pixel ratio", [](Shown& s) { s.ratio = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shown first = before;
        if (c.first)
            c.first(first);
        SideBySide changed(first);
        SideBySide neighbour(first);
        for (int paint = 0; paint < 3; ++paint) {
            ASSERT_TRUE(changed.alike(first));
            ASSERT_TRUE(neighbour.alike(first));
        }
        Shown after = first;
        c.change(after);
        changed.show(after);
        for (int paint = 1; paint <= 3; ++paint)
            EXPECT_TRUE(changed.alike(after)) << "the changed label, paint " << paint;
        SideBySide fresh(after);
        for (int paint = 1; paint <= 3; ++paint)
            EXPECT_TRUE(fresh.alike(after)) << "a new label, paint " << paint;
        // The label that kept the first look still draws it.
        EXPECT_TRUE(neighbour.alike(first));
    }
}

// Laid-out texts are kept for a while only: a label whose text others pushed out of the kept ones
// still draws it, and a text shown again after many others is laid out anew alike.
TEST(LabelTest, TextsLetGoWhileOthersCameAndWentAreStillDrawnAsQLabel)
{
    Shown waiting;
    waiting.words = QStringLiteral("请稍候");
    SideBySide still(waiting);
    SideBySide counting(waiting);
    for (int paint = 0; paint < 3; ++paint)
        ASSERT_TRUE(still.alike(waiting) && counting.alike(waiting));
    Shown figure;
    for (int i = 0; i < 600; ++i) {
        figure.words = QStringLiteral("%1.%2").arg(i / 10).arg(i % 10);
        counting.show(figure);
        ASSERT_TRUE(counting.alike(figure)) << qPrintable(figure.words);
    }
    for (int paint = 1; paint <= 3; ++paint)
        EXPECT_TRUE(still.alike(waiting)) << "the label that kept its text, paint " << paint;
    counting.show(waiting);
    for (int paint = 1; paint <= 3; ++paint)
        EXPECT_TRUE(counting.alike(waiting)) << "the text shown again, paint " << paint;
    still.show(figure);
    EXPECT_TRUE(still.alike(figure)) << "the last figure, in the other label";
}
