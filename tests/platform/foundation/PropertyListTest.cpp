#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UnreadableFile.h"

#include "support/QtPrinters.h"

#include <QDateTime>
#include <QDir>
#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <random>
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

// A write that copies the items the last write of the file shares with the new value gives the
// bytes a whole write gives: for the items copied, the items changed in place and the new ones.
TEST(PropertyList, WritingAgainCopiesSharedItemsAndWritesTheSameBytes)
{
    const QVariantMap monday{{"date", "2024-03-04"}, {"value", "65.3"}};
    const QVariantMap tuesday{{"date", "2024-03-05"}, {"value", "65.1"}};
    const QVariantList week{tuesday, monday};
    QVariantList days;
    for (int day = 20; day > 0; --day)
        days.append(QVariantMap{{"date", QStringLiteral("2024-02-%1").arg(day, 2, 10, QChar(u'0'))}, {"value", "60"}});
    // Long enough for the items to be compared in blocks, with changes deep inside them.
    QVariantList year;
    for (int day = 200; day > 0; --day)
        year.append(QVariantMap{{"date", QDate(2023, 1, 1).addDays(day).toString(Qt::ISODate)}, {"value", "61"}});
    // A list of texts reads back as a list of variants: these never read back unchanged.
    const QVariantMap rows{{"2024-03-04", QVariantList{monday}}, {"2024-03-05", QStringList{"a", "b"}}};
    QVariantMap month;
    for (int day = 1; day <= 20; ++day)
        month.insert(QStringLiteral("2024-02-%1").arg(day, 2, 10, QChar(u'0')), QVariantList{QStringList{"0", QString::number(day)}});
    const QString wide = QStringLiteral("\u4f53\u91cd<1>");
    const QString loneSurrogate = QString(QChar(0xD800));

    struct Case {
        const char* what;
        QVariant before;
        std::function<QVariant(QVariant)> edit;  // the new value, made from the one written before
        bool readsBack;
    };
    const std::vector<Case> cases{
        {"a point before the others", week,
         [&](QVariant v) { QVariantList l = v.toList(); l.prepend(QVariantMap{{"date", "2024-03-06"}, {"value", "0"}}); return QVariant(l); },
         true},
        {"the newest point replaced", week,
         [](QVariant v) { QVariantList l = v.toList(); QVariantMap p = l[0].toMap(); p["value"] = "64.9"; l[0] = p; return QVariant(l); },
         true},
        {"the oldest point gone", week, [](QVariant v) { QVariantList l = v.toList(); l.removeLast(); return QVariant(l); }, true},
        {"a point repeated", week, [](QVariant v) { QVariantList l = v.toList(); l.append(l.first()); return QVariant(l); }, true},
        {"everything gone", week, [](QVariant) { return QVariant(QVariantList()); }, true},
        {"a point gone from the middle", days, [](QVariant v) { QVariantList l = v.toList(); l.removeAt(7); return QVariant(l); },
         true},
        {"points gone here and there", days,
         [](QVariant v) { QVariantList l = v.toList(); l.removeAt(15); l.removeAt(9); l.removeAt(8); l.removeAt(2); return QVariant(l); },
         true},
        {"many points before the others", days,
         [&](QVariant v) {
             QVariantList l = v.toList();
             for (int i = 0; i < 9; ++i)
                 l.prepend(QVariantMap{{"date", QStringLiteral("2024-03-0%1").arg(i + 1)}, {"value", "0"}});
             return QVariant(l);
         },
         true},
        {"new points between old ones", days,
         [&](QVariant v) { QVariantList l = v.toList(); l.insert(12, wide); l.insert(5, tuesday); l.insert(5, monday); return QVariant(l); },
         true},
        {"the points reversed", days, [](QVariant v) { QVariantList l = v.toList(); std::reverse(l.begin(), l.end()); return QVariant(l); },
         true},
        {"the points rotated", days, [](QVariant v) { QVariantList l = v.toList(); std::rotate(l.begin(), l.begin() + 13, l.end()); return QVariant(l); },
         true},
        {"a point far down a long list replaced by an equal copy and another changed", year,
         [](QVariant v) {
             QVariantList l = v.toList();
             l[100] = QVariantMap(l[100].toMap());
             l[101] = QVariantMap{{"date", "2023-04-12"}, {"value", "59"}};
             l[199] = QVariantMap{{"date", "2023-01-02"}, {"value", "58"}};
             return QVariant(l);
         },
         true},
        {"points gone far down a long list, one before them", year,
         [](QVariant v) { QVariantList l = v.toList(); l.removeAt(150); l.removeAt(70); l.prepend(QStringLiteral("new")); return QVariant(l); },
         true},
        {"a flag between copied points", days, [](QVariant v) { QVariantList l = v.toList(); l.insert(10, true); return QVariant(l); },
         true},
        {"a day added to a dictionary", rows,
         [&](QVariant v) { QVariantMap m = v.toMap(); m.insert("2024-03-01", wide); return QVariant(m); }, false},
        {"a day's value changed", rows,
         [](QVariant v) { QVariantMap m = v.toMap(); m["2024-03-04"] = QVariantList{}; return QVariant(m); }, false},
        {"a day gone from a dictionary", rows,
         [](QVariant v) { QVariantMap m = v.toMap(); m.remove("2024-03-04"); return QVariant(m); }, false},
        {"a value moved to another key", rows,
         [](QVariant v) { QVariantMap m = v.toMap(); m.insert("2024-03-09", m.take("2024-03-04")); return QVariant(m); },
         false},
        {"days gone, changed and added about a month", month,
         [&](QVariant v) {
             QVariantMap m = v.toMap();
             m.remove("2024-02-01");
             m.remove("2024-02-07");
             m.remove("2024-02-08");
             m["2024-02-12"] = QVariantList{QStringList{"512", "12"}};
             m.insert("2024-02-09 ", wide);
             m.insert("2024-02-21", QVariantList{});
             return QVariant(m);
         },
         false},
        {"the only text that reads back otherwise gone", QVariantList{tuesday, loneSurrogate, monday},
         [](QVariant v) { QVariantList l = v.toList(); l.removeAt(1); return QVariant(l); }, true},
        {"a text that reads back otherwise", week,
         [&](QVariant v) { QVariantList l = v.toList(); l.append(loneSurrogate); return QVariant(l); }, false},
        {"an item no text tree", week, [](QVariant v) { QVariantList l = v.toList(); l.append(qint64(7)); return QVariant(l); },
         false},
    };
    const QString path = AppHome::documentFilePath(QStringLiteral("series.plist"));
    auto bytesOf = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PropertyList::WrittenItems written;
        bool readsBack = false;
        ASSERT_TRUE(PropertyList::write(path, c.before, written, &readsBack));
        EXPECT_EQ(bytesOf(), PropertyList::toXml(c.before));
        const QVariant after = c.edit(c.before);
        ASSERT_TRUE(PropertyList::write(path, after, written, &readsBack));
        EXPECT_EQ(bytesOf(), PropertyList::toXml(after));
        EXPECT_EQ(readsBack, c.readsBack);
        EXPECT_EQ(readsBack, PropertyList::readsBackUnchanged(after));
        // The next write copies from what this one wrote.
        QVariant again = after;
        if (again.typeId() == QMetaType::QVariantList) {
            QVariantList l = again.toList();
            l.prepend(wide);
            again = l;
        }
        ASSERT_TRUE(PropertyList::write(path, again, written, &readsBack));
        EXPECT_EQ(bytesOf(), PropertyList::toXml(again));
        // Writes reuse the buffers of the write before the last: back to a shorter value, and on.
        for (const QVariant& next : {after, again, c.before}) {
            ASSERT_TRUE(PropertyList::write(path, next, written, &readsBack));
            EXPECT_EQ(bytesOf(), PropertyList::toXml(next));
        }
    }
}

// Long runs of small edits written one after another, as a file's owner makes them between its
// writes: each write gives the bytes a whole write gives, whether the last write's bytes are the
// file's alone (changed where they are) or another copy holds them too (copied).
TEST(PropertyList, RunsOfEditsWriteTheBytesOfAWholeWrite)
{
    const QString path = AppHome::documentFilePath(QStringLiteral("edited.plist"));
    const AtomicFile::NoDiskWait quickly;
    auto bytesOf = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (const bool shared : {false, true}) {
        for (unsigned seed : {7u, 8u, 9u}) {
            SCOPED_TRACE(std::string(shared ? "another copy holds the last write" : "the last write is the file's alone")
                         + ", seed " + std::to_string(seed));
            std::mt19937 random(seed);
            auto below = [&random](qsizetype n) { return qsizetype(random() % quint32(n)); };
            int made = 0;
            auto newItem = [&]() -> QVariant {
                ++made;
                // Now and then one that reads back otherwise (a list of texts).
                const qsizetype kind = below(10);
                if (kind < 4)
                    return QVariantMap{{"date", QStringLiteral("2024-%1").arg(made)}, {"value", QString::number(made % 90)}};
                if (kind < 7)
                    return QStringLiteral("\u4f53\u91cd %1 <&>").arg(made);
                if (kind < 8)
                    return QVariantList{QStringList{"0", QString::number(made)}};
                return bool(made % 2);
            };
            QVariantList list;
            for (int i = 0; i < 30; ++i)
                list.append(newItem());
            QVariantMap map;
            for (int i = 0; i < 30; ++i)
                map.insert(QStringLiteral("key %1").arg(i * 10, 4, 10, QChar(u'0')), newItem());
            PropertyList::WrittenItems listWritten;
            PropertyList::WrittenItems mapWritten;
            for (int step = 0; step < 150; ++step) {
                SCOPED_TRACE("step " + std::to_string(step));
                switch (below(7)) {
                case 0:
                    list.insert(below(list.size() + 1), newItem());
                    break;
                case 1:
                    if (list.size() > 1)
                        list.removeAt(below(list.size()));
                    break;
                case 2:
                    list[below(list.size())] = newItem();
                    break;
                case 3: {
                    // An equal copy: the same bytes, known by other data.
                    const qsizetype at = below(list.size());
                    const QVariant item = list.at(at);
                    if (item.typeId() == QMetaType::QVariantMap) {
                        QVariantMap copy = item.toMap();
                        copy.detach();
                        list[at] = copy;
                    } else if (item.typeId() == QMetaType::QString) {
                        QString copy = item.toString();
                        copy.detach();
                        list[at] = copy;
                    }
                    break;
                }
                case 4:
                    for (int n = below(4) + 1; n > 0; --n)
                        list.prepend(newItem());
                    break;
                case 5:
                    std::rotate(list.begin(), list.begin() + below(list.size()), list.end());
                    break;
                default:
                    list.append(newItem());
                    break;
                }
                switch (below(3)) {
                case 0:
                    map.insert(QStringLiteral("key %1").arg(below(400), 4, 10, QChar(u'0')), newItem());
                    break;
                case 1:
                    if (map.size() > 1)
                        map.remove(std::next(map.cbegin(), below(map.size())).key());
                    break;
                default:
                    map[std::next(map.cbegin(), below(map.size())).key()] = newItem();
                    break;
                }
                bool readsBack = false;
                const PropertyList::WrittenItems listCopy = shared ? listWritten : PropertyList::WrittenItems();
                ASSERT_TRUE(PropertyList::write(path, list, listWritten, &readsBack));
                ASSERT_EQ(bytesOf(), PropertyList::toXml(list));
                ASSERT_EQ(readsBack, PropertyList::readsBackUnchanged(list));
                const PropertyList::WrittenItems mapCopy = shared ? mapWritten : PropertyList::WrittenItems();
                ASSERT_TRUE(PropertyList::write(path, map, mapWritten, &readsBack));
                ASSERT_EQ(bytesOf(), PropertyList::toXml(map));
                ASSERT_EQ(readsBack, PropertyList::readsBackUnchanged(map));
            }
        }
    }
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

namespace {

// Containers opened `depth` deep, each holding the next, with a text at the bottom.
QByteArray nestedXml(int depth, const char* open, const char* close)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    for (int i = 0; i < depth; ++i)
        xml += open;
    xml += "<string>x</string>";
    for (int i = 0; i < depth; ++i)
        xml += close;
    return xml + "</plist>\n";
}

struct NestingCase {
    const char* name;
    int depth;
    const char* open;
    const char* close;
    bool read;
};

} // namespace

TEST(PropertyList, ReadsFilesNestedAsDeepAsTheLimitAndRefusesDeeperOnesWithoutCrashing)
{
    const NestingCase cases[] = {
        {"arrays at the limit", PropertyList::kMaxDepth, "<array>", "</array>", true},
        {"dictionaries at the limit", PropertyList::kMaxDepth, "<dict><key>k</key>", "</dict>", true},
        {"arrays one level deeper", PropertyList::kMaxDepth + 1, "<array>", "</array>", false},
        {"dictionaries one level deeper", PropertyList::kMaxDepth + 1, "<dict><key>k</key>", "</dict>", false},
        // Deep enough to exhaust the stack of a reader that recurses once per level.
        {"arrays 200000 deep", 200000, "<array>", "</array>", false},
        {"dictionaries 200000 deep", 200000, "<dict><key>k</key>", "</dict>", false},
        {"tags with spaces 200000 deep", 200000, "<array >", "</array >", false},
    };
    for (const NestingCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const QVariant value = PropertyList::fromData(nestedXml(c.depth, c.open, c.close), &error);
        EXPECT_EQ(value.isValid(), c.read) << error.toStdString();
        if (!c.read)
            EXPECT_TRUE(error.contains(QStringLiteral("nested deeper"))) << error.toStdString();
    }
    // Empty containers and texts naming tags open nothing.
    QByteArray wide = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>";
    for (int i = 0; i < 1000; ++i)
        wide += "<array/><dict/><string>&lt;array&gt;</string>";
    wide += "</array></plist>";
    EXPECT_EQ(PropertyList::fromData(wide).toList().size(), 3000);
}

namespace {

enum class Kept { Read, MovedAside, LeftInPlace };

struct DamageCase {
    const char* name;
    QByteArray bytes;  // empty with `directory`
    QMetaType::Type rootType;
    Kept kept;
    bool directory = false;
};

QByteArray plistOf(const QVariant& value)
{
    return PropertyList::toXml(value);
}

} // namespace

TEST(PropertyList, ReadingTheAppsOwnFileSetsADamagedOneAsideAndKeepsItsBytes)
{
    const QByteArray dictionary = plistOf(QVariantMap{{"id", "7"}});
    const DamageCase cases[] = {
        {"a dictionary read as one", dictionary, QMetaType::QVariantMap, Kept::Read},
        {"any root when none is asked for", plistOf(QVariantList{1}), QMetaType::UnknownType, Kept::Read},
        {"cut short", dictionary.left(dictionary.size() / 2), QMetaType::QVariantMap, Kept::MovedAside},
        {"garbage bytes", QByteArray("\x93\x07\xff garbage \x00\x01", 14), QMetaType::QVariantMap, Kept::MovedAside},
        {"empty", QByteArray(), QMetaType::QVariantMap, Kept::MovedAside},
        {"nested too deep", nestedXml(100000, "<array>", "</array>"), QMetaType::QVariantList, Kept::MovedAside},
        {"another root", plistOf(QVariantList{1, 2}), QMetaType::QVariantMap, Kept::MovedAside},
        {"a folder where the file should be", QByteArray(), QMetaType::QVariantMap, Kept::LeftInPlace, true},
    };
    int n = 0;
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = AppHome::documentFilePath(QStringLiteral("record%1").arg(++n));
        if (c.directory) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        const QVariant value = PropertyList::readOrMoveAside(path, c.rootType);
        EXPECT_EQ(value.isValid(), c.kept == Kept::Read);
        EXPECT_EQ(QFileInfo::exists(path), c.kept != Kept::MovedAside);
        if (c.kept == Kept::MovedAside) {
            QFile aside(path + QStringLiteral(".unreadable"));
            ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
            EXPECT_EQ(aside.readAll(), c.bytes) << "kept as it was, for a look";
            EXPECT_TRUE(UnreadableFile::movedByThisProcess().contains(path));
        }
    }
    // Missing reads as missing, and nothing is made.
    const QString absent = AppHome::documentFilePath(QStringLiteral("absent"));
    EXPECT_FALSE(PropertyList::readOrMoveAside(absent, QMetaType::QVariantMap).isValid());
    EXPECT_FALSE(QFileInfo::exists(absent + QStringLiteral(".unreadable")));
}

TEST(UnreadableFile, ASecondDamagedCopyDoesNotReplaceTheFirstAndAsideNamesAreKnown)
{
    const QString path = AppHome::documentFilePath(QStringLiteral("currentUser"));
    for (const char* bytes : {"first", "second"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_FALSE(UnreadableFile::moveAside(path).isEmpty());
    }
    const QStringList aside = QDir(AppHome::documentsPath()).entryList({QStringLiteral("currentUser*")}, QDir::Files, QDir::Name);
    ASSERT_EQ(aside.size(), 2) << aside.join(u' ').toStdString();
    EXPECT_EQ(aside.first(), QStringLiteral("currentUser.unreadable"));
    for (const QString& name : aside)
        EXPECT_TRUE(UnreadableFile::isAsideName(name)) << name.toStdString();
    for (const char* other : {"currentUser", "unreadable", ".unreadable", "a.unreadablex", "2026-12"})
        EXPECT_FALSE(UnreadableFile::isAsideName(QString::fromLatin1(other))) << other;
}
