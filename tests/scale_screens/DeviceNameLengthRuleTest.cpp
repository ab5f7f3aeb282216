#include "scale/DeviceNameLengthRule.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kPile = QString::fromUtf8("\xF0\x9F\x92\xA9");  // one character, two UTF-16 units

TEST(DeviceNameLengthRuleTest, EditsAreRefusedOnlyOnceTheTextIsTooLong)
{
    struct Case {
        QString before;
        QString after;
        QString kept;
        const char* why;
    };
    const QList<Case> cases{
        {"", "a", "a", "typing starts"},
        {"0123456789", "0123456789X", "0123456789X", "the eleventh character stays"},
        {"0123456789X", "0123456789XY", "0123456789", "the next edit is refused and the text cut"},
        {"0123456789X", "0123456789", "0123456789", "deleting is an edit too"},
        {"abc", "abc0123456789xyz", "abc0123456789xyz", "a paste into a short text may go beyond"},
        {"abc0123456789xyz", "abc0123456789xy", "abc0123456", "and is cut at the next edit"},
        {"体重秤一号二号三号四", "体重秤一号二号三号四五", "体重秤一号二号三号四五", "counted in characters"},
        {"123456789", "123456789" + kPile, "123456789" + kPile, "a character of two units may end at unit eleven"},
        {"123456789" + kPile + "a", "123456789" + kPile + "ab", "123456789",
         "the cut never splits a character"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceNameLengthRule::afterEdit(c.before, c.after), c.kept) << c.why;
}

TEST(DeviceNameLengthRuleTest, AppliesToWhatTheUserTypes)
{
    QLineEdit field;
    new DeviceNameLengthRule(&field);
    field.show();

    TestUi::type(&field, "abcdefghijk");
    EXPECT_EQ(field.text(), "abcdefghijk");
    TestUi::type(&field, "l");
    EXPECT_EQ(field.text(), "abcdefghij");
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), "abcdefghi") << "short enough again: edits are taken";

    // Text set by the program is not an edit.
    field.setText("0123456789" + kPile);
    TestUi::type(&field, "z");
    EXPECT_EQ(field.text(), "0123456789") << "the pair lies past the cut";
}

} // namespace
