// A property-list folder serves what its files hold, also right after its own saves.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"
#include "store/PropertyListFolder.h"
#include "support/QtPrinters.h"

#include "probes/DiskWaitCounter.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <thread>
#include <vector>

namespace {

TEST(PropertyListFolderTest, AReadAfterASaveGivesWhatTheFileHolds)
{
    struct Case {
        const char* what;
        QVariant content;
    };
    const QVariantMap point{{"date", "2024-03-01"}, {"value", "61.5"}};
    const std::vector<Case> cases{
        {"texts", QVariantList{point, point}},
        {"numbers", QVariantMap{{"count", 3}, {"rate", 0.1}, {"flag", true}}},
        {"a list of texts", QVariantMap{{"row", QStringList{"1", "2"}}}},
        {"a date", QVariantMap{{"at", QDateTime(QDate(2024, 3, 1), QTime(7, 30))}}},
        {"a text with a carriage return", QVariantMap{{"note", QString("a\r\nb")}}},
        {"a text with a tab", QVariantMap{{"note", QString("a\tb")}}},
        {"flags among texts", QVariantMap{{"on", true}, {"name", "小明"}}},
        {"a lone surrogate", QVariantMap{{"note", QString(QChar(0xD800))}}},
    };
    const PropertyListFolder folder = PropertyListFolder::documents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(folder.save("case", c.content));
        const QVariant onDisk = PropertyList::read(folder.filePath("case"));
        if (onDisk.typeId() == QMetaType::QVariantMap)
            EXPECT_EQ(folder.readDictionary("case"), onDisk.toMap());
        else
            EXPECT_EQ(folder.readArray("case"), onDisk.toList());
    }
}

// A file the disk fails to read is no missing file: one failed read is read again; while every
// read fails it reads as nothing but stays where it is, nothing is added over it, and once the
// disk reads again the next look gives what it holds.
TEST(PropertyListFolderTest, AFileTheDiskCannotReadNowIsNeitherSetAsideNorWrittenOver)
{
    const PropertyListFolder folder = PropertyListFolder::documents();
    const QVariantList held{QVariantMap{{"mac", "C8:FD:19:00:00:01"}}};
    const QVariantMap heldMap{{"2024-03-01", "61.5"}};
    const struct {
        const char* what;
        QVariant content;
        // What a caller does with the file: false when it must not have been written.
        std::function<bool(const QString& name)> use;
    } uses[] = {
        {"read", held, [&](const QString& name) { return !folder.readArray(name).isEmpty(); }},
        {"items put in front", held,
         [&](const QString& name) {
             bool saved = false;
             folder.putInFrontOfArray(name, {QVariantMap{{"mac", "new"}}}, &saved);
             return saved;
         }},
        {"entries added", heldMap, [&](const QString& name) { return folder.addToDictionary(name, {{"2024-03-02", "61"}}); }},
        // A caller's read, changed and saved whole: what it read is nothing when the read failed.
        {"read, then saved whole", held,
         [&](const QString& name) {
             QVariantList list = folder.readArray(name);
             list.prepend(QVariantMap{{"mac", "new"}});
             return folder.save(name, list);
         }},
    };
    int n = 0;
    for (const auto& use : uses) {
        for (const int failedReads : {1, -1}) {
            SCOPED_TRACE(std::string(use.what) + (failedReads < 0 ? ", every read failing" : ", one failed read"));
            const QString name = QStringLiteral("failing%1").arg(++n);
            ASSERT_TRUE(PropertyList::write(folder.filePath(name), use.content));
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray before = file.readAll();
            file.close();
            {
                const FailingDisk failing = FailingDisk::readsOf(qPrintable(name), EIO, failedReads);
                EXPECT_EQ(use.use(name), failedReads > 0);
                EXPECT_GE(FailingDisk::failedReads(), 1);
            }
            EXPECT_FALSE(QFile::exists(folder.filePath(name) + ".unreadable")) << "set aside";
            if (failedReads < 0) {
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_EQ(file.readAll(), before) << "written over";
                file.close();
            }
            if (use.content.typeId() == QMetaType::QVariantList)
                EXPECT_EQ(folder.readArray(name).mid(folder.readArray(name).size() - 1), held) << "read again";
            else
                EXPECT_EQ(folder.readDictionary(name).value("2024-03-01"), "61.5") << "read again";
            // Read again, the file takes saves again.
            EXPECT_TRUE(use.use(name));
        }
    }
}

// A save makes its folder when the file is new, also when the folder was removed after an
// earlier save (a user's history folder is removed whole).
TEST(PropertyListFolderTest, ASaveMakesTheFolderItsNewFileNeeds)
{
    const QString path = AppHome::documentFilePath(QStringLiteral("nested/folder"));
    const PropertyListFolder folder(path);
    const QVariantMap content{{"value", "61.5"}};
    struct Case {
        const char* what;
        std::function<void()> before;
    };
    const std::vector<Case> cases{
        {"a folder never made", [] {}},
        {"the file saved again", [] {}},
        {"the folder removed since", [&] { ASSERT_TRUE(QDir(AppHome::documentFilePath("nested")).removeRecursively()); }},
    };
    for (const Case& c : cases) {
        c.before();
        EXPECT_TRUE(folder.save("file", content)) << c.what;
        EXPECT_EQ(PropertyList::read(folder.filePath("file")), QVariant(content)) << c.what;
    }
}

TEST(PropertyListFolderTest, AFileReplacedBehindTheFoldersBackIsReadAgain)
{
    const PropertyListFolder folder = PropertyListFolder::documents();
    ASSERT_TRUE(folder.save("series", QVariantList{QVariantMap{{"value", "1"}}}));
    ASSERT_EQ(folder.readArray("series").size(), 1);
    ASSERT_TRUE(PropertyList::write(folder.filePath("series"), QVariantList{QVariantMap{{"value", "2"}}, QVariantMap()}));
    EXPECT_EQ(folder.readArray("series").size(), 2);
    QFile::remove(folder.filePath("series"));
    EXPECT_TRUE(folder.readArray("series").isEmpty());
    // A missing file that appears.
    ASSERT_TRUE(PropertyList::write(folder.filePath("series"), QVariantList{QVariantMap{{"value", "3"}}}));
    EXPECT_EQ(folder.readArray("series"), (QVariantList{QVariantMap{{"value", "3"}}}));
}

TEST(PropertyListFolderTest, DocumentsFollowANewHome)
{
    const QString home = AppHome::path();
    const PropertyListFolder before = PropertyListFolder::documents();
    ASSERT_TRUE(before.save("user", QVariantMap{{"id", "1"}}));
    QTemporaryDir otherHome;
    AppHome::setPath(otherHome.path());
    const PropertyListFolder after = PropertyListFolder::documents();
    EXPECT_EQ(after.path(), AppHome::documentsPath());
    EXPECT_NE(after.path(), before.path());
    EXPECT_TRUE(after.readDictionary("user").isEmpty());
    AppHome::setPath(home);
}

// Entries added to a dictionary file of many: after every kind of change before the addition, the
// file holds what a whole write of the expected dictionary holds, byte for byte, reads give it,
// and a dictionary read before stays as it was.
TEST(PropertyListFolderTest, AddedEntriesJoinWhatTheFileHolds)
{
    const PropertyListFolder folder = PropertyListFolder::documents();
    const QString name = QStringLiteral("identifiers");
    QVariantMap expected;
    for (int i = 0; i < 40; ++i)
        expected.insert(QStringLiteral("%1|1024").arg(i, 3, 10, QChar('0')), QStringLiteral("id-%1").arg(i, 3, 10, QChar('0')));
    ASSERT_TRUE(folder.save(name, expected));

    struct Case {
        const char* what;
        std::function<void(QVariantMap&)> before;  // changes the file and what it should hold
        QVariantMap entries;
    };
    const std::vector<Case> cases{
        {"one new key in the middle", [](QVariantMap&) {}, {{"015a|1024", "id-new"}}},
        {"a key already there keeps its identifier", [](QVariantMap&) {}, {{"003|1024", "id-other"}, {"999|1024", "id-999"}}},
        {"keys before the first, between two and after the last", [](QVariantMap&) {},
         {{"!|1024", "id-first"}, {"020a|1024", "id-a"}, {"020b|1024", "id-b"}, {"~|1024", "id-last"}}},
        // An empty text is no item known by what it holds.
        {"after an entry with an empty text was saved",
         [&](QVariantMap& e) {
             e.insert("030|1024", QString());
             ASSERT_TRUE(folder.save(name, e));
         },
         {{"030a|1024", "id-30a"}}},
        // Texts of the same length freed and drawn again may land where the removed ones were.
        {"after entries were removed by a save",
         [&](QVariantMap& e) {
             for (const QString& key : {QStringLiteral("001|1024"), QStringLiteral("002|1024")})
                 e.remove(key);
             ASSERT_TRUE(folder.save(name, e));
         },
         {{"001|1024", "id-ZZ1"}, {"002|1024", "id-ZZ2"}}},
        {"after the file was replaced behind the folder's back",
         [&](QVariantMap& e) {
             e = QVariantMap{{"500|1024", "id-500"}};
             ASSERT_TRUE(PropertyList::write(folder.filePath(name), e));
         },
         {{"501|1024", "id-501"}}},
        {"after the file was removed",
         [&](QVariantMap& e) {
             e.clear();
             QFile::remove(folder.filePath(name));
         },
         {{"600|1024", "id-600"}}},
        {"nothing new leaves the file alone", [](QVariantMap&) {}, {{"600|1024", "id-other"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before(expected);
        const QVariantMap readBefore = folder.readDictionary(name);
        const QVariantMap copyBefore = readBefore;
        for (auto it = c.entries.constBegin(); it != c.entries.constEnd(); ++it) {
            if (!expected.contains(it.key()))
                expected.insert(it.key(), it.value());
        }
        ASSERT_TRUE(folder.addToDictionary(name, c.entries));
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), PropertyList::toXml(expected));
        EXPECT_EQ(folder.readDictionary(name), expected);
        EXPECT_EQ(readBefore, copyBefore) << "a dictionary read before the addition changed with it";
    }
    // One at a time with no read held, as uploads that keep failing add theirs: anywhere among
    // the others, the text before or after the new key moving.
    for (int i = 0; i < 150; ++i) {
        const QString key = QStringLiteral("%1|2048").arg(i * 37 % 150, 3, 10, QChar('0'));
        expected.insert(key, QStringLiteral("id-b%1").arg(i));
        ASSERT_TRUE(folder.addToDictionary(name, {{key, expected.value(key)}}));
    }
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), PropertyList::toXml(expected));
    EXPECT_EQ(PropertyList::read(folder.filePath(name)).toMap(), expected);
}

// Points put in front of a list file of many: after every kind of change before, the file holds
// what a whole write of the expected list holds, byte for byte, reads and the returned list give
// it, and a list read before stays as it was. The kept list grows in place when nothing else
// holds it, and is copied when something does.
TEST(PropertyListFolderTest, ItemsPutInFrontJoinWhatTheFileHolds)
{
    const PropertyListFolder folder = PropertyListFolder::documents();
    const QString name = QStringLiteral("series");
    auto point = [](int day, const QString& value) {
        return QVariantMap{{"date", QDate(2024, 1, 1).addDays(day).toString(Qt::ISODate)}, {"value", value}};
    };
    QVariantList expected;
    for (int day = 300; day > 0; --day)
        expected.append(point(day, QString::number(60 + day % 7)));
    ASSERT_TRUE(folder.save(name, expected));

    struct Case {
        const char* what;
        std::function<void(QVariantList&)> before;  // changes the file and what it should hold
        QVariantList items;
        bool holdARead;
    };
    const std::vector<Case> cases{
        {"one point in front of the list read from the file", [](QVariantList&) {}, {point(301, "61.0")}, false},
        {"again, the kept list growing in place", [](QVariantList&) {}, {point(302, "61.1")}, false},
        {"a point and fillers", [](QVariantList&) {}, {point(306, "61.2"), point(305, "0"), point(304, "0"), point(303, "0")},
         false},
        {"while a read of the list is held", [](QVariantList&) {}, {point(307, "61.3")}, true},
        {"texts that are no points", [](QVariantList&) {}, {QStringLiteral("a"), QStringLiteral("b")}, false},
        // Points of the same size freed and made again may land where the replaced ones were.
        {"after a save replaced the newest points",
         [&](QVariantList& e) {
             e[0] = point(309, "62.0");
             e[1] = point(308, "62.1");
             ASSERT_TRUE(folder.save(name, e));
         },
         {point(310, "62.2")}, false},
        {"after the file was replaced behind the folder's back",
         [&](QVariantList& e) {
             e = QVariantList{point(400, "70.0"), point(399, "70.1")};
             ASSERT_TRUE(PropertyList::write(folder.filePath(name), e));
         },
         {point(401, "70.2")}, false},
        {"after the file was removed",
         [&](QVariantList& e) {
             e.clear();
             QFile::remove(folder.filePath(name));
         },
         {point(500, "71.0")}, false},
        {"nothing in front leaves the list as it is", [](QVariantList&) {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before(expected);
        const QVariantList readBefore = c.holdARead ? folder.readArray(name) : QVariantList();
        const QVariantList copyBefore = readBefore;
        expected = c.items + expected;
        bool saved = false;
        EXPECT_EQ(folder.putInFrontOfArray(name, c.items, &saved), expected);
        EXPECT_TRUE(saved);
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), PropertyList::toXml(expected));
        EXPECT_EQ(folder.readArray(name), expected);
        EXPECT_EQ(readBefore, copyBefore) << "a list read before the points went in changed with them";
    }
    // One at a time with no read held, as a weighing a day adds its point: past the room the
    // kept text leaves in front of it, more than once.
    for (int day = 501; day < 900; ++day) {
        expected.prepend(point(day, QString::number(day)));
        folder.putInFrontOfArray(name, {expected.constFirst()});
    }
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), PropertyList::toXml(expected));
    EXPECT_EQ(PropertyList::read(folder.filePath(name)).toList(), expected);
}

// Within steady reads a file is looked at once, yet every change the app makes shows at the
// next read: a save through any folder object, on any thread, and the changes it owns up to.
TEST(PropertyListFolderTest, SteadyReadsStillSeeEveryChangeTheAppMakes)
{
    const PropertyListFolder folder = PropertyListFolder::documents();
    const QString path = folder.filePath("user");
    const QVariantMap before{{"name", "alice"}};
    const QVariantMap after{{"name", "bobby"}};
    struct Case {
        const char* what;
        std::function<void()> change;
        QVariantMap expected;
    };
    const std::vector<Case> cases{
        {"a save through another folder object", [&] { ASSERT_TRUE(PropertyListFolder(folder.path()).save("user", after)); },
         after},
        {"a save on another thread",
         [&] {
             bool saved = false;
             std::thread([&] { saved = PropertyListFolder(folder.path()).save("user", after); }).join();
             ASSERT_TRUE(saved);
         },
         after},
        {"a save that must be parsed again",
         [&] { ASSERT_TRUE(folder.save("user", QVariantMap{{"count", 3}})); },
         QVariantMap{{"count", qint64(3)}}},
        {"a removal", [&] { ASSERT_TRUE(folder.save("user", std::nullopt)); }, QVariantMap()},
        {"a file removed by the wipe",
         [&] {
             ASSERT_TRUE(QFile::remove(path));
             PropertyListFolder::filesChangedBehindItsBack();
         },
         QVariantMap()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(folder.save("user", before));
        const PropertyListFolder::SteadyReads steady;
        ASSERT_EQ(folder.readDictionary("user"), before);
        ASSERT_EQ(folder.readDictionary("user"), before);
        c.change();
        EXPECT_EQ(folder.readDictionary("user"), c.expected);
        EXPECT_EQ(folder.readDictionary("user"), c.expected) << "and again, now looked at";
    }
}

// What steady reads trusted is looked at again once they end: a file rewritten in place after
// them shows at once.
TEST(PropertyListFolderTest, SteadyReadsEndWithTheirSpan)
{
    const PropertyListFolder folder = PropertyListFolder::documents();
    ASSERT_TRUE(folder.save("user", QVariantMap{{"name", "alice"}}));
    {
        const PropertyListFolder::SteadyReads outer;
        {
            const PropertyListFolder::SteadyReads inner;
            ASSERT_EQ(folder.readDictionary("user").value("name"), "alice");
        }
        ASSERT_EQ(folder.readDictionary("user").value("name"), "alice");
    }
    const QByteArray rewritten = PropertyList::toXml(QVariantMap{{"name", "carol-the-second"}});
    {
        QFile inPlace(folder.filePath("user"));
        ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(inPlace.write(rewritten), rewritten.size());
    }
    EXPECT_EQ(folder.readDictionary("user").value("name"), "carol-the-second");
    const PropertyListFolder::SteadyReads later;
    EXPECT_EQ(folder.readDictionary("user").value("name"), "carol-the-second") << "a new span looks again";
}

} // namespace
