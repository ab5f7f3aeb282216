#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Allows at most `limit` UTF-16 units, as a comment box with a counter does.
class LimitedText : public TextViewDelegate
{
public:
    int limit = 10;
    QStringList log;
    QList<std::tuple<int, int, QString>> asked;

    void textViewDidBeginEditing(TextView*) override { log << "begin"; }
    void textViewDidChange(TextView* view) override { log << QStringLiteral("change %1").arg(view->length()); }
    void textViewDidEndEditing(TextView*) override { log << "end"; }
    bool shouldChangeText(TextView* view, int start, int length, const QString& replacement) override
    {
        asked << std::make_tuple(start, length, replacement);
        return view->length() - length + replacement.size() <= limit;
    }
};

void composeAndCommit(QWidget* widget, const QString& preedit, const QString& commit)
{
    QInputMethodEvent composing(preedit, {});
    QCoreApplication::sendEvent(widget, &composing);
    QInputMethodEvent committed;
    committed.setCommitString(commit);
    QCoreApplication::sendEvent(widget, &committed);
}

TEST(TextViewTest, VetoKeepsTheTextWithinTheLimitCountedInUtf16Units)
{
    QWidget page;
    page.resize(320, 200);
    LimitedText rules;
    auto* view = new TextView(&page);
    view->setGeometry(10, 10, 300, 100);
    view->setDelegate(&rules);
    view->setPlaceholderText(QStringLiteral("说点什么吧"));
    page.show();

    TestUi::type(view, QStringLiteral("abcdefgh"));
    EXPECT_EQ(view->length(), 8);
    // An emoji is two units: it fits once (10) but not a letter after it.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    QKeyEvent emoji(QEvent::KeyPress, 0, Qt::NoModifier, smile);
    QCoreApplication::sendEvent(view, &emoji);
    EXPECT_EQ(view->length(), 10);
    TestUi::type(view, QStringLiteral("z"));
    EXPECT_EQ(view->text(), QStringLiteral("abcdefgh") + smile);

    // Backspace takes the emoji whole, and the delegate is told the two units.
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(view->text(), "abcdefgh");
    EXPECT_EQ(rules.asked.last(), std::make_tuple(8, 2, QString()));

    // A paste that would pass the limit is refused whole.
    QApplication::clipboard()->setText(QStringLiteral("12345"));
    view->paste();
    EXPECT_EQ(view->text(), "abcdefgh");
    QApplication::clipboard()->setText(QStringLiteral("12"));
    view->paste();
    EXPECT_EQ(view->text(), "abcdefgh12");
}

TEST(TextViewTest, ReportsEditingAndComposingTextAndGrowsWithItsLines)
{
    QWidget page;
    page.resize(320, 300);
    LimitedText rules;
    rules.limit = 100;
    auto* view = new TextView(&page);
    view->setGeometry(10, 10, 300, 60);
    auto* other = new TextField(&page);
    other->setGeometry(10, 200, 300, 30);
    view->setDelegate(&rules);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));

    const int oneLine = view->contentHeight();
    view->setFocus();
    QSignalSpy marked(view, &TextView::markedTextChanged);
    composeAndCommit(view, QStringLiteral("tizh"), QStringLiteral("体重"));
    ASSERT_GE(marked.count(), 1);
    EXPECT_EQ(marked.first().first().toString(), "tizh") << "pinyin still being typed is reported";
    EXPECT_EQ(view->markedText(), QString());
    EXPECT_EQ(view->text(), "体重");
    EXPECT_EQ(std::get<2>(rules.asked.last()), "体重") << "only the committed text is asked about";

    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_GT(view->contentHeight(), oneLine + 20) << "two more lines";
    other->setFocus();
    EXPECT_EQ(rules.log.first(), "begin");
    EXPECT_EQ(rules.log.last(), "end");
    EXPECT_TRUE(rules.log.contains("change 2"));

    rules.log.clear();
    view->setText(QStringLiteral("从代码设置"));
    EXPECT_EQ(view->text(), "从代码设置");
    EXPECT_FALSE(rules.log.contains("change 5")) << "text set in code is not a user change";
}

TEST(TextFieldTest, NumberPadFieldTakesDigitsOnlyAndReportsComposingText)
{
    QWidget page;
    page.resize(320, 100);
    auto* field = new TextField(&page);
    field->setGeometry(10, 10, 300, 30);
    field->setKeyboardType(TextField::KeyboardType::NumberPad);
    page.show();
    TestUi::type(field, QStringLiteral("1a2-3.4五"));
    EXPECT_EQ(field->text(), "1234");

    field->setKeyboardType(TextField::KeyboardType::Default);
    QSignalSpy marked(field, &TextField::markedTextChanged);
    field->setFocus();
    QInputMethodEvent composing(QStringLiteral("ti"), {});
    QCoreApplication::sendEvent(field, &composing);
    EXPECT_EQ(field->markedText(), "ti");
    EXPECT_EQ(field->text(), "1234") << "composing text is not typed text yet";
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("体"));
    QCoreApplication::sendEvent(field, &committed);
    EXPECT_EQ(field->markedText(), QString());
    EXPECT_EQ(field->text(), "1234体");
    EXPECT_EQ(marked.count(), 2);
}

TEST(SearchBarTest, SearchesOnReturnAndCancelClearsAndLeaves)
{
    QWidget page;
    page.resize(320, 200);
    auto* bar = new SearchBar(&page);
    bar->setPlaceholder(QStringLiteral("搜索食物"));
    page.show();
    page.activateWindow();
    QSignalSpy searched(bar, &SearchBar::searchButtonClicked);
    QSignalSpy cancelled(bar, &SearchBar::cancelButtonClicked);
    EXPECT_FALSE(bar->cancelButton()->isVisible());

    TestUi::tap(bar->textField());
    TestUi::type(bar->textField(), QStringLiteral("apple"));
    EXPECT_TRUE(bar->cancelButton()->isVisible());
    QTest::keyClick(bar->textField(), Qt::Key_Return);
    ASSERT_EQ(searched.count(), 1);
    EXPECT_EQ(searched.first().first().toString(), "apple");

    TestUi::tap(bar->cancelButton());
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(bar->text(), QString());
    EXPECT_FALSE(bar->cancelButton()->isVisible());
}

TEST(TextInputTest, DemoOnBothScreenHeights)
{
    for (const int height : {568, 480}) {
        ScreenProfile::setHeight(height);
        QWidget screen;
        screen.resize(320, ScreenProfile::pageHeight());
        screen.setStyleSheet(QStringLiteral("QWidget#screen { background: #efeff4; }"));
        screen.setObjectName(QStringLiteral("screen"));
        auto* bar = new SearchBar(&screen);
        bar->setPlaceholder(QStringLiteral("搜索食物"));
        auto* field = new TextField(&screen);
        field->setGeometry(15, 60, 290, 36);
        field->setPlaceholder(QStringLiteral("请输入手机号"), QColor(160, 160, 165));
        field->setKeyboardType(TextField::KeyboardType::NumberPad);
        auto* view = new TextView(&screen);
        view->setGeometry(15, 110, 290, ScreenProfile::pageHeight() - 125);
        view->setPlaceholderText(QStringLiteral("今天的心情……"));
        screen.show();
        TestUi::saveScreenshot(&screen, QStringLiteral("kit_text_input_%1").arg(height));
        EXPECT_EQ(view->geometry().bottom() + 1, ScreenProfile::pageHeight() - 15);
    }
    ScreenProfile::setHeight(568);
}

} // namespace
