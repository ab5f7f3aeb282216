#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BackgroundClose.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/FileReading.h"
#include "platform/foundation/PreferencesText.h"
#include "platform/foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "support/DiskWaitLog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

// Counts this test program's waits for the disk; the benchmarks count theirs alike.
#include "probes/DiskWaitCount.h"

namespace {

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file of the folder but the ones named: a failed or finished write leaves no temporary.
QStringList strayFiles(const QString& folder, const QStringList& expected)
{
    QStringList stray = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : expected)
        stray.removeAll(name);
    return stray;
}

TEST(AtomicFile, ReplacesTheBytesAndKeepsTheFilePrivate)
{
    const QString folder = AppHome::documentsPath();
    const QString path = folder + QStringLiteral("/series");
    ASSERT_TRUE(AtomicFile::write(path, "first, longer bytes", 19));
    // A file another program made readable by everyone is private once replaced.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);

    ASSERT_TRUE(AtomicFile::write(path, "second", 6));
    EXPECT_EQ(contentsOf(path), QByteArray("second")) << "the old bytes are gone, not overwritten in place";
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(strayFiles(folder, {QStringLiteral("series")}), QStringList());

    ASSERT_TRUE(AtomicFile::write(path, "", 0));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST(AtomicFile, FailsWithAReasonAndLeavesTheOldFileAlone)
{
    const QString folder = AppHome::documentsPath();
    QString error;
    EXPECT_FALSE(AtomicFile::write(folder + QStringLiteral("/missing/series"), "x", 1, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("No such file"))) << error.toStdString();

    // A folder where the file should be cannot be replaced by a file.
    const QString blocked = folder + QStringLiteral("/blocked");
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    error.clear();
    EXPECT_FALSE(AtomicFile::write(blocked, "x", 1, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_EQ(strayFiles(folder, {}), QStringList()) << "the temporary file is removed after a failure";
}

// What a power loss may take back is told by the waits for the disk: a replaced file is kept
// once its bytes and its folder's new entry are on the disk. The bytes are flushed before the
// rename, and QSaveFile's commit flushes them again (it finds nothing left to write).
TEST(AtomicFile, WaitsForTheDiskForItsBytesBeforeItsRenameAndOnceForItsFolder)
{
    const QString folder = AppHome::documentsPath();
    const QString path = folder + QStringLiteral("/series");
    std::vector<std::string> synced;
    static std::vector<std::string>* seen = nullptr;
    seen = &synced;
    diskWaitFileListener() = [](int fd) { seen->push_back(pathOfDescriptor(fd)); };
    const long long before = diskWaits();
    ASSERT_TRUE(AtomicFile::write(path, "kept", 4));
    diskWaitFileListener() = nullptr;
    EXPECT_EQ(diskWaits() - before, 3);
    ASSERT_EQ(synced.size(), 3u);
    EXPECT_NE(synced[0], path.toStdString()) << "the new file is flushed before it takes the name";
    EXPECT_EQ(synced[2], folder.toStdString()) << "and the folder's entry after the rename";
}

// A write killed at each of its steps, for each kind of file the app replaces this way: the file
// then holds its old bytes or its new ones, read by the app's own reader as what was written,
// never a cut, empty or mixed file, and nothing is left beside it.
TEST(AtomicFile, AWriteKilledAtEachStepLeavesTheOldBytesOrTheNew)
{
    const QString folder = AppHome::documentsPath();
    QVariantMap preferences{{"DefaultSession", "session-1"}, {"allowedDevice", "C8:FD:19:A1:B2:C3"}};
    const QByteArray oldPreferences = PreferencesText::write(preferences);
    preferences.insert(QStringLiteral("DoReceivePush"), QStringLiteral("true"));
    const QVariantMap account{{"serverID", "101"}, {"nick", "小红"}, {"height", qint64(166)}};
    QVariantList week;
    for (int day = 0; day < 400; ++day)
        week.append(QVariantMap{{"date", QDate(2024, 1, 1).addDays(day).toString(Qt::ISODate)}, {"value", "61.5"}});
    struct Kind {
        const char* name;
        QByteArray oldBytes;
        QByteArray newBytes;
    };
    const std::vector<Kind> kinds{
        {"preferences.ini", oldPreferences, PreferencesText::write(preferences)},
        {"currentUser", PropertyList::toXml(QVariantMap{{"serverID", "101"}}), PropertyList::toXml(account)},
        {"WeightDataDownloadWeek", PropertyList::toXml(week.mid(0, 3)), PropertyList::toXml(week)},
        {"startUpPictures", "tab_home.png", "tab_home.png\ntab_measure.png"},
    };
    struct Step {
        const char* killAt;  // empty: not killed
        bool newBytes;
    };
    const std::vector<Step> steps{{"file-written", false}, {"file-flushed", false}, {"file-replaced", true}, {"", true}};
    for (const Kind& kind : kinds) {
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(kind.name) + " killed at " + (*step.killAt ? step.killAt : "no step"));
            const QString path = folder + u'/' + QString::fromLatin1(kind.name);
            ASSERT_TRUE(AtomicFile::write(path, kind.oldBytes.constData(), kind.oldBytes.size()));
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                qputenv("QUENVAR_KILL_AT", step.killAt);
                const bool written = AtomicFile::write(path, kind.newBytes.constData(), kind.newBytes.size());
                ::_exit(written ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_EQ(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, *step.killAt != 0);
            const QByteArray held = contentsOf(path);
            EXPECT_EQ(held, step.newBytes ? kind.newBytes : kind.oldBytes);
            if (QByteArray(kind.name) == "preferences.ini")
                EXPECT_FALSE(PreferencesText::read(held).damaged());
            else if (held.startsWith("<?xml"))
                EXPECT_TRUE(PropertyList::read(path).isValid());
            EXPECT_EQ(strayFiles(folder, {QString::fromLatin1(kind.name)}), QStringList());
            QFile::remove(path);
        }
    }
}

// A write handed to the flush thread is made there, in the order asked, and the writer waits for
// no disk: until it reaches its file the app's reads give its bytes. A write made here after one
// handed over lands after it; one the flush thread cannot make is said, and counts as a failed
// flush of its file.
TEST(AtomicFile, WritesHandedToTheFlushThreadAreMadeThereInOrderAndReadBackMeanwhile)
{
    const QString folder = AppHome::documentsPath();
    const QString preferences = folder + QStringLiteral("/preferences.ini");
    const QString parsed = folder + QStringLiteral("/parsedMonths");
    ASSERT_TRUE(AtomicFile::write(preferences, "old", 3));
    DiskFlush::finish();
    const DiskWaitLog log;
    AtomicFile::writeOffThisThread(preferences, "first");
    AtomicFile::writeOffThisThread(parsed, "months");
    AtomicFile::writeOffThisThread(preferences, "second");
    EXPECT_EQ(FileReading::read(preferences).bytes, QByteArray("second")) << "read back as written";
    EXPECT_EQ(FileReading::read(parsed).bytes, QByteArray("months"));
    EXPECT_EQ(DiskWaitLog::onTheMainThread(DiskWaitLog::take()), QStringList()) << "the writer waited for the disk";
    ASSERT_TRUE(AtomicFile::write(preferences, "third", 5));
    EXPECT_EQ(contentsOf(preferences), QByteArray("third")) << "a write here lands after those handed over";
    DiskFlush::finish();
    EXPECT_EQ(contentsOf(preferences), QByteArray("third"));
    EXPECT_EQ(contentsOf(parsed), QByteArray("months"));
    EXPECT_FALSE(AtomicFile::bytesOnTheirWay(preferences).has_value());
    EXPECT_EQ(strayFiles(folder, {QStringLiteral("preferences.ini"), QStringLiteral("parsedMonths")}), QStringList());

    // A folder in the file's place: the flush thread cannot write it.
    const QString blocked = folder + QStringLiteral("/blocked");
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    bool answered = false;
    bool written = true;
    AtomicFile::writeOffThisThread(blocked, "x", [&](bool made) {
        answered = true;
        written = made;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }));
    EXPECT_FALSE(written);
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_TRUE(AtomicFile::flushFailed(blocked)) << "whoever keeps it by its path learns it";
}

// The file as the system knows it: a rewrite, which replaces the file, gives another inode.
struct FileIdentity {
    ino_t inode = 0;
    timespec modified{};
    bool operator==(const FileIdentity& o) const
    {
        return inode == o.inode && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

FileIdentity identityOf(const QString& path)
{
    struct stat st{};
    ::stat(QFile::encodeName(path).constData(), &st);
    return {st.st_ino, st.st_mtim};
}

// A property list written again with the very bytes the file holds leaves it untouched and waits
// for no disk; anything that would make the file differ by a byte, or leave it readable by
// others, writes it.
TEST(AtomicFile, APropertyListIsRewrittenOnlyWhenItsBytesChange)
{
    const QString path = AppHome::documentsPath() + QStringLiteral("/family");
    const QVariantList family{QVariantMap{{"serverID", "101"}, {"nick", "家人"}, {"height", qint64(170)}},
                              QVariantMap{{"serverID", "102"}, {"nick", "妈妈"}, {"height", qint64(160)}}};
    auto replaced = [](QVariantList list, const QString& key, const QVariant& value) {
        QVariantMap first = list.first().toMap();
        first.insert(key, value);
        list.first() = first;
        return list;
    };
    struct Case {
        const char* what;
        std::function<void()> before;  // done to the file once written
        QVariantList written;          // what is written again
        bool rewrites;
    };
    const std::vector<Case> cases{
        {"the same list", [] {}, family, false},
        {"an equal copy of the list", [] {}, QVariantList(family.begin(), family.end()), false},
        {"a number that became a text of the same digits", [] {}, replaced(family, "height", "170"), true},
        {"a text changed, of the same length", [] {}, replaced(family, "nick", "爸爸"), true},
        {"an entry less", [] {}, family.mid(0, 1), true},
        {"the same list over a file that grew a byte",
         [&path] {
             QFile file(path);
             file.open(QIODevice::Append);
             file.write("\n");
         },
         family, true},
        {"the same list over a file another program made readable by all",
         [&path] { QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther); }, family, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        ASSERT_TRUE(PropertyList::write(path, family));
        c.before();
        const QByteArray bytesBefore = contentsOf(path);
        const FileIdentity before = identityOf(path);
        const long long waitsBefore = diskWaits();
        PropertyList::WrittenItems written;
        ASSERT_TRUE(PropertyList::write(path, c.written, written, nullptr));
        EXPECT_EQ(PropertyList::read(path), QVariant(c.written));
        EXPECT_EQ(identityOf(path) == before, !c.rewrites);
        // Bytes left in place are flushed all the same: a launch killed before its flush may
        // have left them in memory only. New bytes are flushed before their rename, and again by
        // QSaveFile's commit.
        EXPECT_EQ(diskWaits() - waitsBefore, c.rewrites ? 3 : 2);
        if (!c.rewrites)
            EXPECT_EQ(contentsOf(path), bytesBefore);
        EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }
    // Where a write would not wait, bytes left in place cost no wait either.
    const FileIdentity before = identityOf(path);
    const long long waitsBefore = diskWaits();
    {
        AtomicFile::NoDiskWait noWait;
        PropertyList::WrittenItems written;
        ASSERT_TRUE(PropertyList::write(path, family, written, nullptr));
    }
    {
        AtomicFile::DurableLater later;
        PropertyList::WrittenItems written;
        ASSERT_TRUE(PropertyList::write(path, family, written, nullptr));
        EXPECT_EQ(diskWaits() - waitsBefore, 0);
    }
    EXPECT_TRUE(identityOf(path) == before);
    EXPECT_EQ(diskWaits() - waitsBefore, 2) << "kept with the later writes: its bytes, its folder's entry";
}

// A list of texts written again by the writer that wrote it: its own bytes again leave the file,
// bytes of another length replace it unread, and whatever was put there behind its back is
// compared and replaced when it differs.
TEST(AtomicFile, AWriterPuttingItsOwnBytesAgainLeavesTheFileAndOtherBytesReplaceIt)
{
    const QString path = AppHome::documentsPath() + QStringLiteral("/series");
    auto point = [](int day) {
        return QVariantMap{{"date", QDate(2024, 1, 1).addDays(day).toString(Qt::ISODate)}, {"value", "61.5"}};
    };
    QVariantList series;
    for (int day = 40; day > 0; --day)
        series.append(point(day));
    QFile::remove(path);
    PropertyList::WrittenItems written;
    ASSERT_TRUE(PropertyList::write(path, series, written, nullptr));
    struct Case {
        const char* what;
        std::function<void()> before;  // done to the file behind the writer's back
        QVariant value;                // what the writer writes next
        bool rewrites;
    };
    const QVariantList longer = QVariantList{point(41)} + series;
    const QByteArray sameLengthOtherBytes = [&] {
        QByteArray bytes = PropertyList::toXml(longer);
        bytes.replace("61.5", "62.5");
        return bytes;
    }();
    const std::vector<Case> cases{
        {"its own bytes again", [] {}, series, false},
        {"a point in front", [] {}, longer, true},
        {"the same again", [] {}, longer, false},
        {"its own bytes over others of their length put there meanwhile",
         [&] { ASSERT_TRUE(AtomicFile::write(path, sameLengthOtherBytes.constData(), sameLengthOtherBytes.size())); },
         longer, true},
        {"its own bytes over a file removed meanwhile", [&] { QFile::remove(path); }, longer, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        const FileIdentity before = identityOf(path);
        ASSERT_TRUE(PropertyList::write(path, c.value, written, nullptr));
        EXPECT_EQ(contentsOf(path), PropertyList::toXml(c.value));
        EXPECT_EQ(identityOf(path) == before, !c.rewrites);
    }
}

// Written within a DurableLater, files are replaced at once and kept later, each by itself: its
// bytes once, its folder's entry once, however often it was written meanwhile, and nothing of
// the file system besides.
TEST(AtomicFile, WritesLeftDurableLaterAreReplacedAtOnceAndKeptEachOnce)
{
    const QString folder = AppHome::documentsPath();
    const QString inner = folder + QStringLiteral("/month");
    ASSERT_TRUE(QDir().mkpath(inner));
    const QStringList paths{folder + QStringLiteral("/week"), inner + QStringLiteral("/2020-08"),
                            folder + QStringLiteral("/identifiers")};
    QStringList synced;
    static QStringList* seen = nullptr;
    seen = &synced;
    diskWaitFileListener() = [](int fd) { seen->append(QString::fromStdString(pathOfDescriptor(fd))); };
    const long long before = diskWaits();
    {
        AtomicFile::DurableLater later;
        for (const QString& path : paths)
            ASSERT_TRUE(AtomicFile::write(path, "new", 3));
        EXPECT_EQ(diskWaits() - before, 0) << "no write waits by itself";
        for (const QString& path : paths)
            EXPECT_EQ(contentsOf(path), QByteArray("new")) << "a reader finds the new bytes at once";
        {
            // One inside another, as an upload's identifiers inside a weighing: it keeps the
            // outer one's files with its own, at once.
            AtomicFile::DurableLater identifiers;
            ASSERT_TRUE(AtomicFile::write(paths.last(), "drawn", 5));
            EXPECT_TRUE(identifiers.makeDurable());
            EXPECT_EQ(diskWaits() - before, 5) << "three files, each once, and their two folders";
        }
        EXPECT_EQ(diskWaits() - before, 5) << "nothing left to keep at the inner one's end";
        ASSERT_TRUE(AtomicFile::write(paths.first(), "newer", 5));
    }
    diskWaitFileListener() = nullptr;
    EXPECT_EQ(diskWaits() - before, 7) << "what was written after the last flush is kept at the end";
    QStringList expected = paths + QStringList{folder, inner, paths.first(), folder};
    std::sort(expected.begin(), expected.end());
    std::sort(synced.begin(), synced.end());
    EXPECT_EQ(synced, expected) << "only the files written and their folders";
    EXPECT_EQ(strayFiles(folder, {QStringLiteral("week"), QStringLiteral("identifiers")}), QStringList());

    const long long after = diskWaits();
    ASSERT_TRUE(AtomicFile::write(paths.first(), "alone", 5));
    EXPECT_EQ(diskWaits() - after, 3) << "outside, a write waits for itself again, through QSaveFile";
}

TEST(AtomicFile, WritesWithoutADiskWaitAreReplacedAtOnceAndJoinAnEnclosingFlush)
{
    const QString folder = AppHome::documentsPath();
    const QString path = folder + QStringLiteral("/identifiers");
    long long before = diskWaits();
    {
        const AtomicFile::NoDiskWait noWait;
        ASSERT_TRUE(AtomicFile::write(path, "let go", 6));
        EXPECT_EQ(contentsOf(path), QByteArray("let go")) << "a reader finds the new bytes at once";
    }
    EXPECT_EQ(diskWaits() - before, 0) << "nothing waits, not even at the scope's end";

    before = diskWaits();
    {
        AtomicFile::DurableLater later;
        {
            const AtomicFile::NoDiskWait noWait;
            ASSERT_TRUE(AtomicFile::write(path, "inside", 6));
        }
        EXPECT_EQ(diskWaits() - before, 0);
    }
    EXPECT_EQ(diskWaits() - before, 2) << "kept with the enclosing one's files: its bytes, its folder's entry";
    EXPECT_EQ(strayFiles(folder, {QStringLiteral("identifiers")}), QStringList());

    before = diskWaits();
    ASSERT_TRUE(AtomicFile::write(path, "alone", 5));
    EXPECT_EQ(diskWaits() - before, 3) << "after it, a write waits for itself again, through QSaveFile";
}

// Writes kept off the writer's thread replace their files at once and wait for nothing there;
// once the outermost scope ends, the flush thread keeps each file written, the same one once, and
// each folder that gained an entry. A DurableLater inside one still keeps its own writes itself.
TEST(AtomicFile, WritesKeptOffTheirThreadAreFlushedOnceEachByTheFlushThread)
{
    const QString folder = AppHome::documentsPath();
    const QString series = folder + QStringLiteral("/1");
    ASSERT_TRUE(QDir().mkpath(series));
    DiskFlush::finish();
    const DiskWaitLog log;
    {
        const AtomicFile::KeptOffThisThread kept;
        ASSERT_TRUE(AtomicFile::write(folder + QStringLiteral("/currentUser"), "first", 5));
        {
            const AtomicFile::KeptOffThisThread inner;
            ASSERT_TRUE(AtomicFile::write(series + QStringLiteral("/WeightDataDownloadWeek"), "week", 4));
        }
        ASSERT_TRUE(AtomicFile::write(folder + QStringLiteral("/currentUser"), "second", 6));
        EXPECT_EQ(contentsOf(folder + QStringLiteral("/currentUser")), QByteArray("second"));
        EXPECT_EQ(DiskWaitLog::count(), 0u) << "an inner scope's end keeps nothing yet";
    }
    EXPECT_EQ(DiskWaitLog::onTheMainThread(DiskWaitLog::take()), QStringList());
    DiskFlush::finish();
    const std::vector<DiskWait> waits = DiskWaitLog::take();
    EXPECT_EQ(DiskWaitLog::pathsOf(waits), (QStringList{folder, series, series + QStringLiteral("/WeightDataDownloadWeek"),
                                                        folder + QStringLiteral("/currentUser")}));
    EXPECT_EQ(DiskWaitLog::onTheMainThread(waits), QStringList());

    {
        const AtomicFile::KeptOffThisThread kept;
        AtomicFile::DurableLater later;
        ASSERT_TRUE(AtomicFile::write(folder + QStringLiteral("/currentUser"), "third", 5));
    }
    EXPECT_EQ(DiskWaitLog::onTheMainThread(DiskWaitLog::take()), (QStringList{folder, folder + QStringLiteral("/currentUser")}))
        << "the DurableLater keeps its write itself";
    DiskFlush::finish();
    EXPECT_EQ(DiskWaitLog::count(), 0u);
}

// A flush that fails, or a write that fails within a DurableLater, may have lost any of the
// thread's writes: every DurableLater of the thread says so, an enclosing one too, even when its
// own later flush succeeds, until the outermost ends; the next one starts afresh.
TEST(AtomicFile, AFailureWithinDurableLatersReachesEveryOneOfThemUntilTheOutermostEnds)
{
    const QString folder = AppHome::documentsPath();
    struct Case {
        const char* what;
        std::function<FailingDisk()> fail;
    };
    const std::vector<Case> cases{
        {"the flush fails (EIO)", [] { return FailingDisk::waits(EIO); }},
        {"the write fails (ENOSPC)", [] { return FailingDisk::writesTo("/identifiers", ENOSPC); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            AtomicFile::DurableLater weighing;
            ASSERT_TRUE(AtomicFile::write(folder + QStringLiteral("/week"), "point", 5));
            {
                AtomicFile::DurableLater identifiers;
                FailingDisk disk = c.fail();
                AtomicFile::write(folder + QStringLiteral("/identifiers"), "drawn", 5);
                EXPECT_FALSE(identifiers.makeDurable());
            }
            ASSERT_TRUE(AtomicFile::write(folder + QStringLiteral("/week"), "later", 5));
            EXPECT_FALSE(weighing.makeDurable()) << "the disk works again, but what it failed to keep is lost";
        }
        AtomicFile::DurableLater next;
        ASSERT_TRUE(AtomicFile::write(folder + QStringLiteral("/week"), "next", 4));
        EXPECT_TRUE(next.makeDurable());
    }
}

// Linux reports a failed flush once and marks the file's pages clean: reading the file back
// gives its bytes, a later flush of it succeeds, and yet the disk holds none of them. The failure
// stays known until bytes written anew under the name are kept: a writer putting the same bytes
// again writes them into a new file, whichever flush failed.
TEST(AtomicFile, AFailedFlushStaysKnownUntilBytesWrittenAnewAreKept)
{
    const QString path = AppHome::documentsPath() + QStringLiteral("/identifiers");
    const QByteArray bytes("drawn identifier");
    struct Case {
        const char* what;
        std::function<void()> failingFlush;
    };
    const std::vector<Case> cases{
        {"a DurableLater's flush",
         [&] {
             AtomicFile::DurableLater later;
             ASSERT_TRUE(AtomicFile::write(path, bytes.constData(), bytes.size()));
             EXPECT_FALSE(later.makeDurable());
         }},
        {"the flush of bytes found held",
         [&] {
             {
                 const AtomicFile::NoDiskWait noWait;
                 ASSERT_TRUE(AtomicFile::write(path, bytes.constData(), bytes.size()));
             }
             EXPECT_FALSE(AtomicFile::writeUnlessHeld(path, bytes.constData(), bytes.size()));
         }},
        {"the flush thread's flush of a file written without a wait",
         [&] {
             {
                 const AtomicFile::NoDiskWait noWait;
                 ASSERT_TRUE(AtomicFile::write(path, bytes.constData(), bytes.size()));
             }
             EXPECT_FALSE(DiskFlush::now({{path}, {}}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        {
            FailingDisk disk = FailingDisk::waitsFor("/identifiers", EIO);
            c.failingFlush();
            ASSERT_TRUE(FailingDisk::lostOnTheDisk(path.toStdString()));
        }
        EXPECT_TRUE(AtomicFile::flushFailed(path));

        EXPECT_TRUE(DiskFlush::now({{path}, {}})) << "the disk works again";
        EXPECT_TRUE(FailingDisk::lostOnTheDisk(path.toStdString())) << "a flush of the same file writes nothing";
        EXPECT_TRUE(AtomicFile::flushFailed(path));

        ASSERT_TRUE(AtomicFile::writeUnlessHeld(path, bytes.constData(), bytes.size()));
        EXPECT_FALSE(FailingDisk::lostOnTheDisk(path.toStdString())) << "written anew, not left as held";
        EXPECT_FALSE(AtomicFile::flushFailed(path));
        EXPECT_EQ(contentsOf(path), bytes);
    }
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

// The old file is held across the rename and closed on the closing thread: every way a write
// ends, replaced, left in place or failed, leaves no descriptor open once that thread is done,
// and the new bytes are there at once.
TEST(AtomicFile, EveryWriteLeavesNoDescriptorOpenOnceTheOldFilesAreClosed)
{
    const QString folder = AppHome::documentsPath();
    const QString path = folder + QStringLiteral("/week");
    const QString blocked = folder + QStringLiteral("/blocked");
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    struct Case {
        const char* what;
        std::function<bool(int round)> write;
        bool written;
    };
    const QByteArray held("held bytes");
    auto writeNumber = [&path](int round) {
        const QByteArray bytes = QByteArray::number(round);
        return AtomicFile::write(path, bytes.constData(), bytes.size());
    };
    const std::vector<Case> cases{
        {"replacing, waiting for the disk", writeNumber, true},
        {"replacing, later",
         [&](int round) {
             AtomicFile::DurableLater later;
             return writeNumber(round);
         },
         true},
        {"replacing other bytes, compared first",
         [&](int round) {
             const QByteArray bytes = QByteArray::number(round);
             return AtomicFile::writeUnlessHeld(path, bytes.constData(), bytes.size());
         },
         true},
        {"leaving the same bytes in place",
         [&](int) { return AtomicFile::writeUnlessHeld(path, held.constData(), held.size()); }, true},
        {"a first file, where none was",
         [&](int round) {
             const QString fresh = path + QString::number(round);
             return AtomicFile::write(fresh, "x", 1) && QFile::remove(fresh);
         },
         true},
        {"failing to replace a folder", [&](int) { return AtomicFile::write(blocked, "x", 1); }, false},
        {"failing to compare with a folder", [&](int) { return AtomicFile::writeUnlessHeld(blocked, "x", 1); }, false},
        {"failing in a missing folder",
         [&](int) { return AtomicFile::write(folder + QStringLiteral("/missing/week"), "x", 1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(AtomicFile::write(path, held.constData(), held.size()));
        BackgroundClose::waitUntilClosed();
        const int before = openDescriptors();
        // More than the closing thread lets wait at once.
        for (int round = 10; round < 110; ++round)
            ASSERT_EQ(c.write(round), c.written) << round;
        BackgroundClose::waitUntilClosed();
        EXPECT_EQ(openDescriptors(), before);
        EXPECT_EQ(strayFiles(folder, {QStringLiteral("week")}), QStringList());
    }
    EXPECT_EQ(contentsOf(path), QByteArray("held bytes"));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

// A child forked while the parent's closing thread runs has no such thread: it starts its own,
// and its writes and its wait for their old files end.
TEST(AtomicFile, AForkedChildClosesTheFilesItsWritesLetGoOf)
{
    const QString path = AppHome::documentsPath() + QStringLiteral("/week");
    for (int round = 0; round < 20; ++round)
        ASSERT_TRUE(AtomicFile::write(path, "parent", 6));
    // Some of them may still wait for the parent's thread as the child is made.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int before = openDescriptors();
        bool written = true;
        for (int round = 0; round < 20; ++round)
            written = AtomicFile::write(path, "child", 5) && written;
        BackgroundClose::waitUntilClosed();
        ::_exit(written && openDescriptors() <= before ? 0 : 1);
    }
    int status = 0;
    if (!QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) != 0; }, 20000)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the child's wait for its old files never ended";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's writes left descriptors open";
    EXPECT_EQ(contentsOf(path), QByteArray("child"));
    BackgroundClose::waitUntilClosed();
}

TEST(AtomicFile, KnowsTheNamesOfItsTemporaryFiles)
{
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {"2026-12.17254.2", true},
        {"currentUser.1.0", true},
        {"Allowed_macaddress.4194304.123456789", true},
        {"week.17254.aB3xZ9", true},  // the fallback when sixteen names were taken
        {"2026-12", false},
        {"currentUser", false},
        {"photo.2.jpg", false},
        {"2026-12.17254", false},
        {".17254.2", false},  // no name before it
        {"a.0.2", false},    // no process is 0
        {"a.x17.2", false},
        {"a.17.", false},
        {"week.17254.aB3xZ", false},
        {"currentUser.unreadable", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AtomicFile::isTemporaryName(QString::fromLatin1(c.name)), c.temporary) << c.name;
}

TEST(AtomicFile, RemovesWhatKilledWritesLeftButNotAWriteUnderWay)
{
    const QString folder = AppHome::documentsPath();
    const QString nested = folder + QStringLiteral("/HistoryMeasurementCache/user7");
    ASSERT_TRUE(QDir().mkpath(nested));
    // A process number no process has: the largest the system hands out is below it.
    const QString gone = QStringLiteral("999999999");
    const QString running = QString::number(QCoreApplication::applicationPid());
    auto make = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<plist/>");
    };
    for (const QString& path : {folder + "/currentUser." + gone + ".3", folder + "/currentUser", nested + "/2026-12." + gone + ".2",
                                nested + "/2026-12", folder + "/currentUser." + running + ".4", folder + "/notes.txt"})
        make(path);

    EXPECT_EQ(AtomicFile::removeLeftovers(folder, false), 1);
    EXPECT_EQ(strayFiles(folder, {QStringLiteral("currentUser"), "currentUser." + running + ".4", QStringLiteral("notes.txt")}),
              QStringList());
    EXPECT_TRUE(QFileInfo::exists(nested + "/2026-12." + gone + ".2")) << "not looked for below the folder";

    EXPECT_EQ(AtomicFile::removeLeftovers(folder, true), 1);
    EXPECT_EQ(strayFiles(nested, {QStringLiteral("2026-12")}), QStringList());
    EXPECT_TRUE(QFileInfo::exists(folder + "/currentUser." + running + ".4")) << "this process may be writing it";
}

} // namespace
