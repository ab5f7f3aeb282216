#include "platform/kit/TextField.h"
#include "platform/kit/TextInputLimit.h"
#include "platform/kit/TextView.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <type_traits>

#include <gtest/gtest.h>

namespace {

const QString kGrin = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units

void pasteByKeyboard(QWidget* input, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
}

void compose(QWidget* input, const QString& preedit)
{
    QInputMethodEvent composing(preedit, {});
    QCoreApplication::sendEvent(input, &composing);
}

void commit(QWidget* input, const QString& text)
{
    QInputMethodEvent committed;
    committed.setCommitString(text);
    QCoreApplication::sendEvent(input, &committed);
}

TEST(TextInputLimitTest, FitsInputWithoutSplittingACharacter)
{
    struct Case {
        QString input;
        int room;
        QString kept;
        const char* why;
    };
    const Case cases[]{
        {"abc", 5, "abc", "room to spare"},
        {"abc", 3, "abc", "exactly full"},
        {"abc", 2, "ab", "the start that fits"},
        {"abc", 0, "", "no room"},
        {"a" + kGrin, 2, "a", "the pair would be split: it stays out whole"},
        {"a" + kGrin, 3, "a" + kGrin, "the pair fits whole"},
        {kGrin + "b", 1, "", "not even the first character"},
        {"体重秤", 2, "体重", "a Chinese character is one unit"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextInputLimit::fit(c.input, c.room), c.kept) << c.why;
    EXPECT_EQ(TextInputLimit::room(10, 12, 0), 0) << "text set longer in code leaves no room";
    EXPECT_EQ(TextInputLimit::room(10, 10, 4), 4) << "what an input replaces frees its room";
}

// A field or text view with a limit on a shown, active page, being edited at the end of its
// text, as a screen holds it.
template <typename Input>
struct Edited {
    QWidget page;
    Input* input = new Input(&page);

    explicit Edited(int limit, const QString& before = QString())
    {
        page.resize(320, 200);
        input->setGeometry(10, 20, 300, 150);
        input->setMaximumLength(limit);
        input->setText(before);
        page.show();
        page.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page));
        TestUi::tap(input);
        if constexpr (std::is_same_v<Input, TextField>)
            input->end(false);
        else
            input->moveCursor(QTextCursor::End);
    }
};

TEST(TextFieldLimitTest, TypedPastedAndCommittedTextStopsAtTheLimit)
{
    struct Case {
        const char* what;
        QString before;
        std::function<void(TextField*)> input;
        QString after;
    };
    const Case cases[]{
        {"typing past the limit", "", [](TextField* f) { TestUi::type(f, "abcdefghijk"); }, "abcdefghij"},
        {"a paste of twenty", "", [](TextField* f) { pasteByKeyboard(f, "abcdefghijklmnopqrst"); }, "abcdefghij"},
        {"a paste in the middle keeps the end",
         "abcdef",
         [](TextField* f) {
             f->setCursorPosition(3);
             pasteByKeyboard(f, "123456789");
         },
         "abc1234def"},
        {"an emoji at the boundary is refused whole", "123456789", [](TextField* f) { TestUi::type(f, kGrin); },
         "123456789"},
        {"an emoji that fits", "12345678", [](TextField* f) { TestUi::type(f, kGrin); }, "12345678" + kGrin},
        {"a paste is cut before an emoji that would be split", "12345678",
         [](TextField* f) { pasteByKeyboard(f, "x" + kGrin + "y"); }, "12345678x"},
        {"the selection's room is free",
         "0123456789",
         [](TextField* f) {
             f->selectAll();
             TestUi::type(f, "z");
         },
         "z"},
        {"committed pinyin is cut", "12345678", [](TextField* f) { commit(f, "体重秤"); }, "12345678体重"},
        {"deleting from a full field", "0123456789", [](TextField* f) { QTest::keyClick(f, Qt::Key_Backspace); },
         "012345678"},
    };
    for (const Case& c : cases) {
        Edited<TextField> edited(10, c.before);
        c.input(edited.input);
        EXPECT_EQ(edited.input->text(), c.after) << c.what;
        EXPECT_LE(edited.input->text().size(), 10) << c.what;
    }
}

TEST(TextFieldLimitTest, ComposingIsNeverCutAndOnlyTheCommitCounts)
{
    Edited<TextField> edited(4, "体重");
    QSignalSpy reached(edited.input, &TextField::lengthLimitReached);
    compose(edited.input, "tizhongcheng");
    EXPECT_EQ(edited.input->markedText(), "tizhongcheng") << "pinyin longer than the room stays whole";
    EXPECT_EQ(edited.input->text(), "体重");
    EXPECT_EQ(reached.count(), 0) << "composing is not input yet";

    commit(edited.input, "体重秤好用");
    EXPECT_EQ(edited.input->text(), "体重体重") << "the commit is cut to the two units left";
    EXPECT_EQ(edited.input->markedText(), QString());
    EXPECT_EQ(reached.count(), 1);

    // Full: composing still shows, the commit goes nowhere and composing ends.
    compose(edited.input, "cheng");
    EXPECT_EQ(edited.input->markedText(), "cheng");
    commit(edited.input, "秤");
    EXPECT_EQ(edited.input->text(), "体重体重");
    EXPECT_EQ(edited.input->markedText(), QString());
}

TEST(TextFieldLimitTest, TheVetoIsAskedAboutWhatWouldGoInAndCanRefuseIt)
{
    Edited<TextField> edited(6, "12");
    QList<std::tuple<int, int, QString>> asked;
    // Digits only, as a weight field takes them.
    edited.input->setChangeVeto([&](int start, int length, const QString& replacement) {
        asked << std::make_tuple(start, length, replacement);
        return std::all_of(replacement.begin(), replacement.end(), [](QChar c) { return c.isDigit(); });
    });
    TestUi::type(edited.input, "3a");
    EXPECT_EQ(edited.input->text(), "123");
    pasteByKeyboard(edited.input, "456789");
    EXPECT_EQ(edited.input->text(), "123456");
    EXPECT_EQ(asked.last(), std::make_tuple(3, 0, QStringLiteral("456"))) << "asked about the part that fits";
    edited.input->setSelection(0, 2);
    commit(edited.input, "x");
    EXPECT_EQ(edited.input->text(), "123456") << "a refused commit changes nothing";
    EXPECT_EQ(asked.last(), std::make_tuple(0, 2, QStringLiteral("x")));

    const int questions = int(asked.size());
    QTest::keyClick(edited.input, Qt::Key_End);
    QTest::keyClick(edited.input, Qt::Key_Backspace);
    EXPECT_EQ(edited.input->text(), "12345");
    EXPECT_EQ(asked.size(), questions) << "deleting is never asked";
}

TEST(TextFieldLimitTest, TextSetInCodeIsNotCutButLeavesNoRoom)
{
    Edited<TextField> edited(5, "0123456789");
    EXPECT_EQ(edited.input->text(), "0123456789");
    TestUi::type(edited.input, "x");
    EXPECT_EQ(edited.input->text(), "0123456789");
    QTest::keyClick(edited.input, Qt::Key_Backspace);
    EXPECT_EQ(edited.input->text(), "012345678") << "deleting still works";
}

TEST(TextViewLimitTest, TypedPastedAndCommittedTextStopsAtTheLimit)
{
    struct Case {
        const char* what;
        QString before;
        std::function<void(TextView*)> input;
        QString after;
        bool saysFull;
    };
    const Case cases[]{
        {"typing past the limit", "", [](TextView* v) { TestUi::type(v, "abcdefghijk"); }, "abcdefghij", true},
        {"a new line counts one", "123456789", [](TextView* v) { QTest::keyClick(v, Qt::Key_Return); },
         "123456789\n", false},
        {"a new line past the limit", "0123456789", [](TextView* v) { QTest::keyClick(v, Qt::Key_Return); },
         "0123456789", true},
        {"a tab past the limit", "0123456789", [](TextView* v) { QTest::keyClick(v, Qt::Key_Tab); }, "0123456789",
         true},
        {"a paste is cut", "abc", [](TextView* v) { pasteByKeyboard(v, "defghijklmnop"); }, "abcdefghij", true},
        {"an emoji at the boundary is refused whole", "123456789", [](TextView* v) { TestUi::type(v, kGrin); },
         "123456789", true},
        {"a paste is cut before an emoji that would be split", "12345678",
         [](TextView* v) { pasteByKeyboard(v, "x" + kGrin); }, "12345678x", true},
        {"committed pinyin is cut", "1234567", [](TextView* v) { commit(v, "体重秤好"); }, "1234567体重秤", true},
        {"an emoji that fits", "12345678", [](TextView* v) { TestUi::type(v, kGrin); }, "12345678" + kGrin, false},
    };
    for (const Case& c : cases) {
        Edited<TextView> edited(10, c.before);
        QSignalSpy full(edited.input, &TextView::lengthLimitReached);
        c.input(edited.input);
        EXPECT_EQ(edited.input->text(), c.after) << c.what;
        EXPECT_EQ(full.count() > 0, c.saysFull) << c.what;
    }
}

TEST(TextViewLimitTest, ComposingIsNeverCut)
{
    Edited<TextView> edited(3, "体重");
    compose(edited.input, "chengzhong");
    EXPECT_EQ(edited.input->markedText(), "chengzhong");
    EXPECT_EQ(edited.input->text(), "体重");
    commit(edited.input, "秤重");
    EXPECT_EQ(edited.input->text(), "体重秤");
    EXPECT_EQ(edited.input->markedText(), QString());
}

} // namespace
