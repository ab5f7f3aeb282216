// The kit's label shows what other people and servers write as its characters: a name holding a
// picture tag, a link, an escaped entity, a long tagged text or right-to-left words is drawn as
// typed, and nothing it names is read. Markup of the app's own, asked for, is still markup.
#include "platform/kit/Button.h"
#include "platform/kit/FittingLabel.h"
#include "platform/kit/Label.h"

#include "support/ForeignText.h"
#include "support/QtPrinters.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct LabelKind {
    const char* name;
    std::function<QLabel*(QWidget*)> make;
};

// Each label the kit makes, as screens make them: one line, wrapped, shrinking to fit.
const std::vector<LabelKind> labelKinds{
    {"OneLine", [](QWidget* parent) { return new Label(parent); }},
    {"Wrapped", [](QWidget* parent) {
         auto* label = new Label(parent);
         label->setWordWrap(true);
         return label;
     }},
    {"Fitting", [](QWidget* parent) {
         auto* label = new FittingLabel(parent);
         label->setAdjustsFontSizeToFitWidth(true);
         return label;
     }},
    {"MadeWithItsText", [](QWidget* parent) { return new Label(QStringLiteral("x"), parent); }},
};

// A screen with one label of the kit, drawn as the window draws it.
struct OneLabel {
    QWidget screen;
    QLabel* label;

    explicit OneLabel(QLabel* made = new Label)
    {
        screen.resize(320, 100);
        label = made;
        label->setParent(&screen);
        label->setGeometry(10, 10, 300, 40);
        screen.show();
    }
    void show(const QString& text)
    {
        label->setText(text);
        screen.grab();
    }
};

} // namespace

TEST(LabelForeignTextTest, EveryKindOfLabelShowsEachForeignTextAsItsCharactersAndReadsNoFile)
{
    ForeignText::WatchedPicture picture;
    for (const LabelKind& kind : labelKinds) {
        for (const ForeignText::Sample& sample : ForeignText::samples(picture.path())) {
            SCOPED_TRACE(std::string(kind.name) + " " + sample.name);
            QWidget screen;
            screen.resize(320, 200);
            QLabel* label = kind.make(&screen);
            label->setGeometry(10, 10, 300, 60);
            label->setText(sample.text);
            screen.show();
            // Drawn as the screen draws it, twice: the kept ink too.
            screen.grab();
            screen.grab();
            EXPECT_TRUE(ForeignText::showsText(&screen, sample.text))
                << ForeignText::shownTexts(&screen).join(u'|').toStdString();
            EXPECT_FALSE(picture.wasRead());
        }
    }
}

// A tooltip that looks like markup is shown as its characters too.
TEST(LabelForeignTextTest, ATooltipShowsItsCharacters)
{
    ForeignText::WatchedPicture picture;
    for (const ForeignText::Sample& sample : ForeignText::samples(picture.path())) {
        SCOPED_TRACE(sample.name);
        OneLabel shown;
        shown.label->setToolTip(sample.text);
        shown.show(QStringLiteral("圈子"));
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), shown.label->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(shown.label, &help);
        ASSERT_TRUE(QToolTip::isVisible());
        QTextDocument tip;
        tip.setHtml(QToolTip::text());
        EXPECT_EQ(tip.toPlainText(), sample.text);
        QToolTip::hideText();
        EXPECT_FALSE(picture.wasRead());
    }
}

// The screens that draw markup of their own ask for it, with what people wrote escaped into it.
TEST(LabelForeignTextTest, MarkupTheAppAsksForIsStillMarkup)
{
    ForeignText::WatchedPicture picture;
    const QString name = ForeignText::samples(picture.path()).first().text;
    auto* label = new Label;
    label->setTextFormat(Qt::RichText);
    OneLabel shown(label);
    shown.show(QStringLiteral("<b>%1</b>").arg(name.toHtmlEscaped()));
    EXPECT_TRUE(ForeignText::showsText(&shown.screen, name));
    EXPECT_FALSE(ForeignText::showsText(&shown.screen, QStringLiteral("<b>")));
    EXPECT_FALSE(picture.wasRead());
}

// The watch itself: Qt's own label, left to guess, reads the picture a name names.
TEST(LabelForeignTextTest, QtsGuessingLabelReadsThePictureANameNames)
{
    ForeignText::WatchedPicture picture;
    const QString name = ForeignText::samples(picture.path()).first().text;
    OneLabel shown(new QLabel);
    shown.show(name);
    EXPECT_TRUE(picture.wasRead());
    EXPECT_FALSE(ForeignText::showsText(&shown.screen, name));
}

// A name on a button (a post's author) is drawn as its characters too; one wider than the button
// ends in "…" where the button ends, and nothing it names is read.
TEST(LabelForeignTextTest, AButtonShowsANameAsItsCharactersEndingInAnEllipsisWhereItEnds)
{
    ForeignText::WatchedPicture picture;
    for (const ForeignText::Sample& sample : ForeignText::samples(picture.path())) {
        SCOPED_TRACE(sample.name);
        QWidget screen;
        screen.resize(320, 60);
        auto* button = new Button(&screen);
        button->setTitle(sample.text);
        button->setTitleNumberOfLines(1);
        button->setGeometry(10, 10, 120, 20);
        screen.show();
        screen.grab();
        const QString shown = button->shownTitle();
        EXPECT_LE(QFontMetricsF(button->titleFont()).horizontalAdvance(shown), 120);
        EXPECT_TRUE(ForeignText::showsText(&screen, sample.text)) << shown.toStdString();
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), shown != sample.text);
        EXPECT_FALSE(picture.wasRead());
    }
}
