#include "platform/foundation/IndentedPropertyListText.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/PropertyList.h"

#include "support/QtPrinters.h"

#include <QDateTime>
#include <QVariantHash>

#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    QVariant value;
};

// A family member as the relation download remembers it: texts, numbers from the server, and
// the texts the app fills in.
QVariantMap familyMember(int id, const QString& name)
{
    return {{"account_name", name}, {"avatar", ""}, {"birthday", "1990-01-01"}, {"current_goal_weight", "0"},
            {"gender", id % 2}, {"height", 170}, {"hip", "0"}, {"infoServerid", ""}, {"nick_name", name},
            {"rank", "0"}, {"remark", name}, {"serverID", id}, {"sign", "每天称一称"}, {"usertype", "1"},
            {"username_im", QStringLiteral("im%1").arg(id)}, {"waistline", "0"}, {"weight_goal", "0"}};
}

// Values that hold numbers, so libplist wrote them until now: the text written without it must be
// its very bytes.
TEST(IndentedPropertyListText, WritesTheBytesLibplistWrites)
{
    const QString escapes = QStringLiteral("a<b>&c \"d\" 'e' ]]> &amp; &#60;");
    const QString wide = QStringLiteral("体重 \U0001F600 ") + QChar(0x00E9) + QChar(0x07FF) + QChar(0x0800)
                         + QChar(0xFFFD) + QChar(0x7F);
    const std::vector<Case> cases{
        {"the family list", QVariantList{familyMember(100, "家人0"), familyMember(101, "mother")}},
        {"one member", familyMember(7, "小明")},
        {"integers at their edges",
         QVariantList{0, 1, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                      std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                      std::numeric_limits<quint64>::max(), std::numeric_limits<uint>::max(),
                      QVariant::fromValue(short(-7)), QVariant::fromValue(ushort(65535)), QVariant::fromValue(long(-42)),
                      QVariant::fromValue(ulong(42)), qint64(1000000000000)}},
        {"texts and keys that need escaping", QVariantMap{{escapes, escapes}, {"n", 1}}},
        {"Chinese, an emoji and other widths", QVariantMap{{wide, wide}, {"list", QVariantList{wide, 2}}}},
        {"empty texts and containers",
         QVariantMap{{"", ""}, {"list", QVariantList()}, {"map", QVariantMap()}, {"n", 0},
                     {"nested", QVariantList{QVariantList(), QVariantMap(), QString()}}}},
        {"flags beside numbers", QVariantList{true, false, 1, QVariantMap{{"on", true}}}},
        {"nested dictionaries and lists",
         QVariantMap{{"a", QVariantList{QVariantMap{{"b", QVariantList{QVariantList{3, "x"}, QVariantMap{{"c", -3}}}}}}},
                     {"z", QVariantMap{{"y", QVariantMap{{"x", QVariantList{"deep", 9}}}}}}}},
        {"a number alone", 5},
        {"a text alone", QStringLiteral("<text>")},
        {"texts alone in a list", QVariantList{"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QByteArray> text = IndentedPropertyListText::of(c.value);
        ASSERT_TRUE(text.has_value());
        const QByteArray libplist = PropertyList::toXmlByLibplist(c.value);
        ASSERT_FALSE(libplist.isEmpty());
        EXPECT_EQ(text->toStdString(), libplist.toStdString());  // shown as text where they part
        EXPECT_EQ(PropertyList::fromData(*text), PropertyList::fromData(libplist));
    }
}

// What it does not write as libplist does is left to libplist, and the file's text is libplist's
// (or none, where libplist refuses the value too).
TEST(IndentedPropertyListText, LeavesToLibplistWhatItDoesNotWriteAlike)
{
    const std::vector<Case> cases{
        {"a real", QVariantMap{{"n", 1}, {"weight", 62.5}}},
        {"a date", QVariantList{1, QDateTime::fromSecsSinceEpoch(1700000000)}},
        {"data", QVariantList{1, QByteArray("\x00\x01\xff", 3)}},
        {"a line break and a tab", QVariantList{1, QStringLiteral("a\nb\tc")}},
        {"a control character in a key", QVariantMap{{QStringLiteral("a\x01"), 1}}},
        {"a lone surrogate", QVariantList{1, QString(QChar(0xD800))}},
        {"a low surrogate first", QVariantList{1, QString(QChar(0xDC00)) + QChar(0xD800)}},
        {"U+FFFF", QVariantList{1, QString(QChar(0xFFFF))}},
        {"a list of texts", QVariantList{1, QStringList{"x"}}},
        {"a hash", QVariantList{1, QVariantHash{{"k", 2}}}},
        {"U+0000", QVariantList{1, QString(QChar(0))}},
        {"the null marker", QVariantList{1, NullMarker::value()}},
        {"nothing", QVariantList{1, QVariant()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(IndentedPropertyListText::of(c.value).has_value());
        EXPECT_EQ(PropertyList::toXml(c.value), PropertyList::toXmlByLibplist(c.value));
    }
}

} // namespace
