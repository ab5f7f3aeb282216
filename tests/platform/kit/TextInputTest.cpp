#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"

#include "support/FreshProcess.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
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
    QStringList marked;

    void textViewDidBeginEditing(TextView*) override { log << "begin"; }
    void textViewDidChange(TextView* view) override { log << QStringLiteral("change %1").arg(view->length()); }
    void textViewDidEndEditing(TextView*) override { log << "end"; }
    void textViewDidChangeMarkedText(TextView* view) override { marked << view->markedText(); }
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
    view->setPlaceholder(QStringLiteral("说点什么吧"));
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
    composeAndCommit(view, QStringLiteral("tizh"), QStringLiteral("体重"));
    EXPECT_EQ(rules.marked, QStringList({"tizh", ""})) << "pinyin still being typed is reported, then its end";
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

// What each pad lets through of what is typed, key by key.
TEST(TextFieldTest, NumberPadsTakeOnlyWhatTheirKeysCanType)
{
    const struct {
        TextField::KeyboardType pad;
        QString typed;
        QString kept;
    } cases[] = {
        {TextField::KeyboardType::DecimalPad, QStringLiteral("abc"), QString()},
        {TextField::KeyboardType::DecimalPad, QStringLiteral("12.5"), QStringLiteral("12.5")},
        {TextField::KeyboardType::DecimalPad, QStringLiteral("1.2.3"), QStringLiteral("1.23")},
        {TextField::KeyboardType::DecimalPad, QStringLiteral(".5kg"), QStringLiteral(".5")},
        {TextField::KeyboardType::DecimalPad, QStringLiteral("-3,4 五"), QStringLiteral("34")},
        {TextField::KeyboardType::NumberPad, QStringLiteral("12.5"), QStringLiteral("125")},
        {TextField::KeyboardType::Default, QStringLiteral("abc1.2"), QStringLiteral("abc1.2")},
    };
    for (const auto& c : cases) {
        QWidget page;
        page.resize(320, 100);
        auto* field = new TextField(&page);
        field->setGeometry(10, 10, 300, 30);
        field->setKeyboardType(c.pad);
        page.show();
        TestUi::type(field, c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.typed.toStdString();
    }
}

// A sign-in form: an account field and a password field, shown and active.
struct SignInForm {
    QWidget page;
    TextField* account = new TextField(&page);
    TextField* password = new TextField(&page);

    SignInForm()
    {
        page.resize(320, 160);
        account->setGeometry(20, 20, 280, 40);
        password->setGeometry(20, 80, 280, 40);
        password->setSecureTextEntry(true);
        page.show();
        page.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page));
    }
};

TEST(TextFieldTest, ClearButtonShowsWhileEditingTextAndATapEmptiesTheField)
{
    SignInForm form;
    TextField* field = form.account;
    QAbstractButton* clear = field->clearButton();
    EXPECT_FALSE(TestUi::isTappable(clear)) << "nothing to clear yet";

    TestUi::tap(field);
    EXPECT_FALSE(TestUi::isTappable(clear)) << "editing, but empty";
    TestUi::type(field, QStringLiteral("13800138000"));
    ASSERT_TRUE(TestUi::isTappable(clear));

    TestUi::tap(form.password);
    EXPECT_FALSE(TestUi::isTappable(clear)) << "only the field being edited offers it";
    EXPECT_EQ(field->text(), "13800138000");
    TestUi::tap(field);
    ASSERT_TRUE(TestUi::isTappable(clear));

    QSignalSpy edited(field, &QLineEdit::textEdited);
    QSignalSpy ended(field, &TextField::endedEditing);
    TestUi::tap(clear);
    EXPECT_EQ(TestUi::text(field), QString());
    ASSERT_EQ(edited.count(), 1) << "a tap is a user's change, reported as typing is";
    EXPECT_EQ(edited.first().first().toString(), QString());
    EXPECT_TRUE(field->hasFocus()) << "the keyboard stays up to type again";
    EXPECT_EQ(ended.count(), 0);
    EXPECT_FALSE(TestUi::isTappable(clear));

    TestUi::type(field, QStringLiteral("1"));
    EXPECT_TRUE(TestUi::isTappable(clear));
    field->setText(QString());
    EXPECT_FALSE(TestUi::isTappable(clear)) << "text emptied in code takes the button away too";
    EXPECT_EQ(edited.count(), 2) << "the typed 1 only";
}

TEST(TextFieldTest, ClearButtonOnPasswordFieldsAndOnlyWhereEnabled)
{
    struct Case {
        const char* what;
        bool secure;
        bool enabled;
    };
    const Case cases[]{
        {"a password field", true, true},
        {"a field without the button", false, false},
        {"a password field without the button", true, false},
    };
    for (const Case& c : cases) {
        SignInForm form;
        TextField* field = c.secure ? form.password : form.account;
        field->setClearButtonEnabled(c.enabled);
        TestUi::tap(field);
        TestUi::type(field, QStringLiteral("secret"));
        EXPECT_EQ(TestUi::isTappable(field->clearButton()), c.enabled) << c.what;
        if (c.enabled) {
            TestUi::tap(field->clearButton());
            EXPECT_EQ(field->text(), QString()) << c.what;
        }
        field->setClearButtonEnabled(!c.enabled);
        EXPECT_EQ(TestUi::isTappable(field->clearButton()), !c.enabled && !field->text().isEmpty()) << c.what;
    }
}

// The style's own clear icon is a file that Qt decodes by asking every image-format plugin,
// which cost a noticeable part of start-up on the sign-in screen.
TEST(TextFieldTest, ShowingTheClearButtonLoadsNoImageFormatPlugin)
{
    const auto pluginsLoaded = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            return false;
        return maps.readAll().contains("/imageformats/");
    };
    if (!FreshProcess::runsHere())
        return;
    ASSERT_FALSE(pluginsLoaded()) << "loaded before any field was shown";
    SignInForm form;
    TestUi::tap(form.account);
    TestUi::type(form.account, QStringLiteral("alice"));
    ASSERT_TRUE(TestUi::isTappable(form.account->clearButton()));
    form.page.grab();
    EXPECT_FALSE(pluginsLoaded());
}

// Pixels of the widget, as drawn in its window, within a few steps of the colour.
int pixelsOfColour(QWidget* widget, const QColor& colour)
{
    const QImage shot = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (qAbs(pixel.red() - colour.red()) < 24 && qAbs(pixel.green() - colour.green()) < 24
                && qAbs(pixel.blue() - colour.blue()) < 24)
                ++count;
        }
    return count;
}

// A screen's style sheet that names a text colour (as themes and cards do) used to turn a field's
// placeholder back to the default grey.
TEST(PlaceholderColourTest, ThePlaceholderKeepsItsColourUnderStyleSheets)
{
    const QColor lilac(186, 30, 120);
    struct Case {
        const char* what;
        const char* pageSheet;
        const char* ownSheet;
    };
    const Case cases[]{
        {"plain", "", ""},
        {"a page that colours its texts", "QWidget { color: rgb(40, 40, 40); }", ""},
        {"a field with a border and text colour of its own", "",
         "QLineEdit, QTextEdit { color: black; border: 1px solid gray; border-radius: 5px; }"},
    };
    for (const Case& c : cases) {
        QWidget page;
        page.resize(320, 160);
        page.setStyleSheet(QLatin1String(c.pageSheet));
        auto* field = new TextField(&page);
        field->setGeometry(10, 10, 300, 40);
        field->setPlaceholder(QStringLiteral("请输入账号"), lilac);
        auto* view = new TextView(&page);
        view->setGeometry(10, 60, 300, 90);
        view->setPlaceholder(QStringLiteral("说点什么吧"), lilac);
        if (*c.ownSheet) {
            field->setStyleSheet(QLatin1String(c.ownSheet));
            view->setStyleSheet(QLatin1String(c.ownSheet));
        }
        page.show();
        EXPECT_GT(pixelsOfColour(field, lilac), 20) << c.what << ": the field's placeholder";
        EXPECT_GT(pixelsOfColour(view, lilac), 20) << c.what << ": the text view's placeholder";

        TestUi::type(view, QStringLiteral("好"));
        EXPECT_EQ(pixelsOfColour(view, lilac), 0) << c.what << ": gone once there is text";
    }
}

TEST(PlaceholderColourTest, ATextViewCanHideItsPlaceholderWhileEdited)
{
    QWidget page;
    page.resize(320, 200);
    auto* view = new TextView(&page);
    view->setGeometry(10, 10, 300, 150);
    view->setPlaceholder(QStringLiteral("说点什么吧"), QColor(186, 184, 236));
    view->setHidesPlaceholderWhileEditing(true);
    auto* other = new TextField(&page);
    other->setGeometry(10, 165, 300, 30);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    EXPECT_TRUE(view->isPlaceholderShown());
    TestUi::tap(view);
    EXPECT_TRUE(view->hasFocus());
    EXPECT_FALSE(view->isPlaceholderShown());
    EXPECT_EQ(pixelsOfColour(view, QColor(186, 184, 236)), 0);
    TestUi::tap(other);
    EXPECT_TRUE(view->isPlaceholderShown()) << "left empty, it shows again";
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
        view->setPlaceholder(QStringLiteral("今天的心情……"));
        screen.show();
        TestUi::saveScreenshot(&screen, QStringLiteral("kit_text_input_%1").arg(height));
        EXPECT_EQ(view->geometry().bottom() + 1, ScreenProfile::pageHeight() - 15);
    }
    ScreenProfile::setHeight(568);
}

} // namespace
