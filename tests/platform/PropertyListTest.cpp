#include "platform/foundation/AppHome.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/PropertyList.h"

#include "support/QtPrinters.h"

#include <QDateTime>
#include <QFile>

#include <vector>

#include <gtest/gtest.h>

namespace {

QVariantMap nestedRecord()
{
    QVariantMap inner;
    inner.insert(QStringLiteral("mac"), QStringLiteral("AA:BB:CC:DD:EE:FF"));
    inner.insert(QStringLiteral("type"), qint64(17));
    QVariantMap record;
    record.insert(QStringLiteral("name"), QStringLiteral("小明"));
    record.insert(QStringLiteral("weight"), 62.5);
    record.insert(QStringLiteral("negative"), qint64(-3));
    record.insert(QStringLiteral("on"), true);
    record.insert(QStringLiteral("bytes"), QByteArray("\x00\x01\xff", 3));
    record.insert(QStringLiteral("when"), QDateTime::fromSecsSinceEpoch(1700000000));
    record.insert(QStringLiteral("scales"), QVariantList{inner, QStringLiteral("tail")});
    record.insert(QStringLiteral("empty"), QVariantMap());
    return record;
}

TEST(PropertyList, RoundTripsNestedDictionariesAndEveryType)
{
    const QString path = AppHome::documentFilePath(QStringLiteral("record.plist"));
    ASSERT_TRUE(PropertyList::write(path, nestedRecord()));
    EXPECT_EQ(PropertyList::read(path), QVariant(nestedRecord()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("<?xml")) << "written as an XML property list";
}

TEST(PropertyList, RefusesTheNullMarkerAnywhereAndKeepsTheOldFile)
{
    const QString path = AppHome::documentFilePath(QStringLiteral("kept.plist"));
    ASSERT_TRUE(PropertyList::write(path, nestedRecord()));

    QVariantMap poisoned = nestedRecord();
    poisoned.insert(QStringLiteral("scales"), QVariantList{QVariantMap{{QStringLiteral("x"), NullMarker::value()}}});
    const QVariant refused[] = {NullMarker::value(), QVariant(), QVariant(poisoned)};
    for (const QVariant& value : refused) {
        QString error;
        EXPECT_FALSE(PropertyList::write(path, value, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(PropertyList::read(path), QVariant(nestedRecord()));
}

TEST(PropertyList, ReadsNothingFromMissingOrCorruptFiles)
{
    QString error;
    EXPECT_FALSE(PropertyList::read(AppHome::documentFilePath(QStringLiteral("absent.plist")), &error).isValid());
    EXPECT_FALSE(error.isEmpty());

    const QString path = AppHome::documentFilePath(QStringLiteral("broken.plist"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><plist><dict><key>a</key>");
    file.close();
    EXPECT_FALSE(PropertyList::read(path).isValid());
    EXPECT_FALSE(PropertyList::fromData(QByteArray()).isValid());
}

TEST(PropertyList, RefusesBinaryInputUnreadWithAClearError)
{
    // A binary plist whose one dictionary key is the UTF-16 text "a", U+0000, "b": libplist's
    // binary reader aborts the process on it. Nothing writes binary plists, so none is read.
    const unsigned char keyWithZero[] = {
        'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xD1, 1, 2, 0x63, 0, 'a', 0, 0, 0, 'b', 0x51, 'x', 8, 11, 18,
        0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20};
    const QString path = AppHome::documentFilePath(QStringLiteral("crafted.plist"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(keyWithZero), sizeof keyWithZero);
    file.close();

    QString error;
    EXPECT_FALSE(PropertyList::read(path, &error).isValid());
    EXPECT_EQ(error, QStringLiteral("a binary property list is not read"));
    EXPECT_TRUE(QFile::exists(path)) << "the file is left for the user, not deleted";

    // An XML text holding U+0000 is no property list either.
    error.clear();
    EXPECT_FALSE(PropertyList::fromData("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                        "<key>a&#0;b</key><string>x</string></dict></plist>", &error).isValid());
    EXPECT_FALSE(error.isEmpty());
}

TEST(PropertyList, TextsAndFlagsReadBackAsWritten)
{
    struct Case {
        const char* what;
        QVariant value;
        QVariant readBack;  // when it differs from the value
    };
    const QString escapes = QStringLiteral("a<b>&c \"d\" 'e' ]]> &amp;");
    const QString wide = QStringLiteral("体重 \U0001F600 ") + QChar(0x00E9);
    const std::vector<Case> cases{
        {"texts that need escaping", QVariantMap{{escapes, escapes}}, {}},
        {"Chinese, an emoji and an accent", QVariantList{wide, QVariantMap{{wide, wide}}}, {}},
        {"empty texts and containers",
         QVariantMap{{"", ""}, {"list", QVariantList()}, {"map", QVariantMap()}, {"rows", QStringList()}},
         QVariantMap{{"", ""}, {"list", QVariantList()}, {"map", QVariantMap()}, {"rows", QVariantList()}}},
        {"spaces at both ends", QVariantList{QStringLiteral("  padded  "), QStringLiteral(" ")}, {}},
        {"flags", QVariantMap{{"on", true}, {"off", false}}, {}},
        {"a history day of rows",
         QVariantMap{{"2024-03-01", QVariantList{QVariant(QStringList{"0", "2024-03-01 07:30:00"})}}},
         QVariantMap{{"2024-03-01", QVariantList{QVariant(QVariantList{"0", "2024-03-01 07:30:00"})}}}},
        {"a text with a line break and a tab", QVariantList{QStringLiteral("a\nb\tc")}, {}},
    };
    const QString path = AppHome::documentFilePath(QStringLiteral("texts.plist"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(PropertyList::write(path, c.value));
        EXPECT_EQ(PropertyList::read(path), c.readBack.isValid() ? c.readBack : c.value);
    }
}

// Files of texts are written without libplist, byte for byte as the app has always written
// them: a chart point, escapes, a text beyond ASCII, a flag and the empty containers.
TEST(PropertyList, TextTreesAreWrittenByteForByte)
{
    const QVariant value = QVariantList{
        QVariantMap{{"date", "2024-03-01"}, {"value", "65.3"}},
        QStringLiteral("a<&>\u00e9 \u4f53\u91cd"),
        true,
        QStringList{"x"},
        QVariantMap(),
        QVariantList(),
    };
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                "<plist version=\"1.0\">\n"
                                "<array>\n"
                                "<dict>\n<key>date</key>\n<string>2024-03-01</string>\n"
                                "<key>value</key>\n<string>65.3</string>\n</dict>\n"
                                "<string>a&lt;&amp;&gt;\xc3\xa9 \xe4\xbd\x93\xe9\x87\x8d</string>\n"
                                "<true/>\n"
                                "<array>\n<string>x</string>\n</array>\n"
                                "<dict/>\n"
                                "<array/>\n"
                                "</array>\n"
                                "</plist>\n";
    EXPECT_EQ(PropertyList::toXml(value), expected);
}

TEST(PropertyList, RefusesTextsHoldingUPlus0000InsteadOfCuttingThemShort)
{
    const QString path = AppHome::documentFilePath(QStringLiteral("zero.plist"));
    ASSERT_TRUE(PropertyList::write(path, nestedRecord()));
    const QString withZero = QStringLiteral("before") + QChar(0) + QStringLiteral("after");
    const QVariant refused[] = {
        QVariantMap{{QStringLiteral("name"), withZero}},
        QVariantMap{{withZero, QStringLiteral("value")}},
        QVariantList{QStringLiteral("ok"), withZero},
    };
    for (const QVariant& value : refused) {
        QString error;
        EXPECT_FALSE(PropertyList::write(path, value, &error)) << value.toString().toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("U+0000"))) << error.toStdString();
    }
    EXPECT_EQ(PropertyList::read(path), QVariant(nestedRecord())) << "the old file is kept";
}

} // namespace
