#include "platform/kit/FittingLabel.h"

#include "support/Ui.h"

#include <QFontMetricsF>
#include <QtMath>

#include <gtest/gtest.h>

namespace {

// The first and last pixel columns where the label drew dark ink.
struct InkColumns {
    int first = -1;
    int last = -1;
};

InkColumns inkColumns(QWidget* label)
{
    const QImage shot = label->grab().toImage();
    InkColumns ink;
    for (int x = 0; x < shot.width(); ++x) {
        for (int y = 0; y < shot.height(); ++y) {
            if (qGray(shot.pixel(x, y)) < 128) {
                if (ink.first < 0)
                    ink.first = x;
                ink.last = x;
                break;
            }
        }
    }
    return ink;
}

QFont pixels(int size)
{
    QFont font;
    font.setPixelSize(size);
    return font;
}

void setUpLabel(Label& label, const QString& text, int width)
{
    label.setPalette(QPalette(Qt::black, Qt::white));
    label.setAutoFillBackground(true);
    label.setAlignment(Qt::AlignCenter);
    label.setFont(pixels(40));
    label.resize(width, 50);
    label.setText(text);
}

TEST(FittingLabelTest, ALineTooWideShrinksUntilItFitsAndIsDrawnWhole)
{
    struct Case {
        const char* what;
        QString text;
        int width;
        bool adjusts;
        qreal minimumScale;
        bool shrinks;
        bool elided;
    };
    const QList<Case> cases{
        {"fits already", QStringLiteral("5%"), 120, true, 0, false, false},
        {"a percentage in its 80 points", QStringLiteral("50.0%"), 80, true, 0, true, false},
        {"the widest ranking", QStringLiteral("100.0%"), 80, true, 0, true, false},
        {"Chinese text", QStringLiteral("肌肉比率标准"), 100, true, 0, true, false},
        {"the floor reached, the end gives way", QStringLiteral("一二三四五六七八九十"), 120, true, 0.5, true, true},
    };
    for (const Case& c : cases) {
        FittingLabel label;
        setUpLabel(label, c.text, c.width);
        label.setAdjustsFontSizeToFitWidth(c.adjusts);
        label.setMinimumScaleFactor(c.minimumScale);
        label.show();

        const QFont shown = label.displayedFont();
        EXPECT_EQ(label.font().pixelSize(), 40) << c.what << ": the given font stays";
        EXPECT_EQ(shown.pixelSize() < 40, c.shrinks) << c.what;
        EXPECT_GE(shown.pixelSize(), qCeil(40 * c.minimumScale)) << c.what;
        EXPECT_LE(QFontMetricsF(shown).horizontalAdvance(label.displayedText()), c.width) << c.what;
        EXPECT_EQ(label.displayedText().endsWith(QStringLiteral("…")), c.elided) << c.what;
        if (!c.elided)
            EXPECT_EQ(label.displayedText(), c.text) << c.what;
        const InkColumns ink = inkColumns(&label);
        EXPECT_GT(ink.first, 0) << c.what << ": the first character is not cut";
        EXPECT_LT(ink.last, c.width - 1) << c.what << ": the last character is not cut";
    }
}

// What the label mends: a plain label cuts a line that is too wide at its edge.
TEST(FittingLabelTest, WithoutAdjustingTheLineEndsAsOnAPlainLabel)
{
    FittingLabel label;
    setUpLabel(label, QStringLiteral("50.0%"), 80);
    label.show();
    Label plain;
    setUpLabel(plain, QStringLiteral("50.0%"), 80);
    plain.show();
    EXPECT_EQ(label.displayedFont().pixelSize(), 40);
    EXPECT_LE(inkColumns(&label).last, 79);
    EXPECT_EQ(label.grab().toImage(), plain.grab().toImage()) << "in the given font, ending in an ellipsis";
}

TEST(FittingLabelTest, EachTextAndWidthIsFittedWhenDrawn)
{
    FittingLabel label;
    setUpLabel(label, QStringLiteral("5%"), 80);
    label.setAdjustsFontSizeToFitWidth(true);
    label.show();
    EXPECT_EQ(label.displayedFont().pixelSize(), 40);

    label.setText(QStringLiteral("88.8%"));
    const int longer = label.displayedFont().pixelSize();
    EXPECT_LT(longer, 40);
    label.resize(60, 50);
    EXPECT_LT(label.displayedFont().pixelSize(), longer) << "a narrower label, a smaller font";
    label.resize(200, 50);
    EXPECT_EQ(label.displayedFont().pixelSize(), 40) << "room again: back to the given size";
    TestUi::saveScreenshot(&label, QStringLiteral("kit_fitting_label"));
}

TEST(FittingLabelTest, WrappedAndRichTextAreLeftToTheLabel)
{
    for (const bool wrap : {true, false}) {
        FittingLabel label;
        setUpLabel(label, wrap ? QStringLiteral("一二三四五六七八九十") : QStringLiteral("<b>一二三四五六七八九十</b>"), 80);
        if (!wrap)
            label.setTextFormat(Qt::RichText);
        label.setWordWrap(wrap);
        label.setAdjustsFontSizeToFitWidth(true);
        EXPECT_EQ(label.displayedFont().pixelSize(), 40) << (wrap ? "wrapped" : "rich");
        EXPECT_EQ(label.displayedText(), label.text());
    }
}

} // namespace
