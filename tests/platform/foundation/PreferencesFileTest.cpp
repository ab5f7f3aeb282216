// The preferences file as the app writes it and as every earlier install wrote it (through
// QSettings' INI form): each reads the other's values alike, a damaged file is moved aside, and a
// write cut off by a kill leaves the previous file whole.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/PreferencesLossNote.h"
#include "platform/foundation/PreferencesText.h"
#include "platform/foundation/UnreadableFile.h"
#include "platform/foundation/UserDefaults.h"

#include "support/DiskWaitLog.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

QByteArray bytesOfFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytesToFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// What QSettings reads back from a file, by key, as a new process would: from a copy under a
// name it never saw, since it keeps what it read or wrote of a file by name.
QVariantMap readByQSettings(const QString& path)
{
    static int copies = 0;
    const QString copy = path + QStringLiteral(".read-%1").arg(++copies);
    QFile::copy(path, copy);
    const QSettings settings(copy, QSettings::IniFormat);
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    QFile::remove(copy);
    return values;
}

struct StoredValue {
    const char* what;
    QString key;
    QVariant value;
};

// Values the app keeps in its preferences, and the ones whose text form needs care: separators,
// quotes and escapes, text beyond ASCII, the "@" forms, lists, and the maps older installs kept.
std::vector<StoredValue> storedValues()
{
    QVariantMap history;
    history.insert(QStringLiteral("2026-06-15"),
                   QVariantList{QVariant(QStringList{QStringLiteral("100000"), QStringLiteral("2026-06-15 07:30:00"),
                                                     QStringLiteral("61.5")})});
    return {
        {"a plain text", QStringLiteral("heatQuantityUnit"), QStringLiteral("kcal")},
        {"a flag", QStringLiteral("DoReceivePush"), true},
        {"a flag off", QStringLiteral("DoShowCurrentDevice"), false},
        {"an integer", QStringLiteral("startViewControllerIndex"), qint64(2)},
        {"a large integer", QStringLiteral("lastSync"), qint64(1781234567890LL)},
        {"a fraction", QStringLiteral("goalWeight"), 61.25},
        {"a short fraction", QStringLiteral("tenth"), 0.1},
        {"an empty text", QStringLiteral("DefaultSession"), QString()},
        {"separators", QStringLiteral("sep"), QStringLiteral("a, b; c = d")},
        {"spaces around", QStringLiteral("spaced"), QStringLiteral("  padded  ")},
        {"quotes and backslashes", QStringLiteral("quoted"), QStringLiteral("say \"hi\" \\ C:\\dir")},
        {"control characters", QStringLiteral("lines"), QStringLiteral("one\ntwo\tthree\r\x01" "7")},
        {"a NUL character", QStringLiteral("nul"), QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("1")},
        {"Chinese and an emoji", QStringLiteral("nick"), QStringLiteral("小明 \U0001F600")},
        {"a leading @", QStringLiteral("mail"), QStringLiteral("@Variant(not one)")},
        {"a key with spaces and Chinese", QStringLiteral("体重 goal%"), QStringLiteral("x")},
        {"a key in a section", QStringLiteral("group/inner/key"), QStringLiteral("deep")},
        {"a section named General", QStringLiteral("General/x"), QStringLiteral("y")},
        {"a text list", QStringLiteral("list"), QStringList{QStringLiteral("a"), QStringLiteral("b, c"), QString()}},
        {"a list of one", QStringLiteral("one"), QStringList{QStringLiteral("only")}},
        {"an empty list", QStringLiteral("none"), QStringList()},
        {"a mixed list", QStringLiteral("mixed"), QVariantList{1, QStringLiteral("two"), QVariantMap{{"k", "v"}}}},
        {"bytes", QStringLiteral("token"), QByteArray("\x00\x01\x7f\x80\xff" "abc", 8)},
        {"a date", QStringLiteral("day"), QDate(2026, 12, 15)},
        {"a time", QStringLiteral("when"), QDateTime(QDate(2026, 12, 15), QTime(7, 30, 1), Qt::UTC)},
        {"an older install's history map", QStringLiteral("Default_HaveHistoryMeasurement5"), history},
    };
}

TEST(PreferencesText, ReadsAndWritesEveryValueAsQSettingsDoes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int n = 0;
    for (const StoredValue& c : storedValues()) {
        // Each case its own files: QSettings keeps what it read of a file by name.
        const QString byQSettings = folder.filePath(QStringLiteral("qsettings-%1.ini").arg(++n));
        const QString byApp = folder.filePath(QStringLiteral("app-%1.ini").arg(n));
        {
            QSettings settings(byQSettings, QSettings::IniFormat);
            settings.setValue(QStringLiteral("before"), QStringLiteral("1"));
            settings.setValue(c.key, c.value);
            settings.setValue(QStringLiteral("zafter"), QStringLiteral("2"));
        }
        // What every version read back from its own file.
        const QVariantMap expected = readByQSettings(byQSettings);
        ASSERT_EQ(expected.size(), 3) << c.what;

        const PreferencesText::Reading readHere = PreferencesText::read(bytesOfFile(byQSettings));
        EXPECT_FALSE(readHere.damaged()) << c.what;
        EXPECT_EQ(readHere.values, expected) << c.what << "\n" << bytesOfFile(byQSettings).toStdString();

        QVariantMap written{{QStringLiteral("before"), QStringLiteral("1")}, {QStringLiteral("zafter"), QStringLiteral("2")}};
        written.insert(c.key, c.value);
        const QByteArray bytes = PreferencesText::write(written);
        writeBytesToFile(byApp, bytes);
        EXPECT_EQ(readByQSettings(byApp), expected) << c.what << "\n" << bytes.toStdString();
        EXPECT_EQ(PreferencesText::read(bytes).values, expected) << c.what;
    }
}

// What a file lost is told beside what it still holds, line by line: a file cut short within an
// entry, a line with a byte that is no text, a value that does not decode or a garbled section
// header loses that line (and a garbled section its entries), never the lines that still read. A
// file cut short lost the lines after the cut too, which nothing counts: it is told as cut short,
// never as one line lost.
TEST(PreferencesText, LosesOnlyTheLinesThatDoNotRead)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QVariantMap values;
        int lostLines;
        bool cutShort;
    };
    const QVariantMap both{{"a", "1"}, {"b", "2"}};
    const std::vector<Case> cases{
        {"empty", QByteArray(), QVariantMap(), 0, false},
        {"comments and blank lines", "; a note\n\n# another\n[General]\na=1\n", QVariantMap{{"a", "1"}}, 0, false},
        {"Windows line ends", "[General]\r\na=1\r\nb=x y\r\n", QVariantMap{{"a", "1"}, {"b", "x y"}}, 0, false},
        {"a line that is no setting", "[General]\nnot a setting\na=1\n", QVariantMap{{"a", "1"}}, 0, false},
        {"cut within the last line", "[General]\na=1\nb=long val", QVariantMap{{"a", "1"}}, 0, true},
        {"cut within a key", "[General]\na=1\nallowedDev", QVariantMap{{"a", "1"}}, 0, true},
        {"cut within a quoted text", "[General]\na=\"x, y", QVariantMap(), 0, true},
        {"the rest of the file zeroed", QByteArray("[General]\na=1\n") + QByteArray(200, '\0'), QVariantMap{{"a", "1"}}, 0, true},
        {"overwritten with other bytes", QByteArray(64, '\xa7'), QVariantMap(), 0, true},
        {"a NUL byte in a value", QByteArray("[General]\na=1\nc=x\0y\nb=2\n", 24), both, 1, false},
        {"a byte that is no UTF-8 in a value", "[General]\na=1\nc=\xff\xfe\nb=2\n", both, 1, false},
        {"a byte that is no UTF-8 in a key", "[General]\na=1\n\xc3(=3\nb=2\n", both, 1, false},
        {"a NUL line", QByteArray("[General]\na=1\n\0\nb=2\n", 20), both, 1, false},
        {"the header garbled to other bytes", "[Gen\xa7\xa7ral]\na=1\nb=2\n", both, 1, false},
        {"the header garbled to other text", "[G#n*ral]\na=1\nb=2\n", both, 1, false},
        {"the header cut", "[Gene\na=1\nb=2\n", both, 1, false},
        {"a later section's header garbled", "[General]\na=1\nb=2\n\n[gr\xa7up]\nx=1\ny=2\n[other]\nz=3\n",
         QVariantMap{{"a", "1"}, {"b", "2"}, {"other/z", "3"}}, 3, false},
        {"a binary value that does not decode", "[General]\nm=@Variant(\\0\\0\\0\\b)\na=1\n", QVariantMap{{"a", "1"}}, 1, false},
        {"a bad line, then cut", "[General]\na=\xff\nb=2\nc=3", QVariantMap{{"b", "2"}}, 1, true},
    };
    for (const Case& c : cases) {
        const PreferencesText::Reading reading = PreferencesText::read(c.bytes);
        EXPECT_EQ(reading.values, c.values) << c.what;
        EXPECT_EQ(reading.lostLines, c.lostLines) << c.what;
        EXPECT_EQ(reading.cutShort, c.cutShort) << c.what;
        EXPECT_EQ(reading.damaged(), c.lostLines > 0 || c.cutShort) << c.what;
    }
}

class PreferencesFile : public ::testing::Test
{
protected:
    // The values the file holds now, read without a copy (QFile's copy waits for the disk).
    static QVariantMap inTheFile() { return PreferencesText::read(bytesOfFile(file())).values; }

    void TearDown() override { AppHome::setPath(TestEnvironment::homePath()); }

    // A new launch on the same home.
    static void relaunch() { AppHome::setPath(TestEnvironment::homePath()); }
    static QString file() { return AppHome::filePath(QStringLiteral("preferences.ini")); }
};

// Damage to the file never stops the app nor costs a line that still reads: the file as it was
// is kept aside for a look, what still reads is written back whole at once, and the number of
// lines lost is told, at the next launch too until the user has been told it.
TEST_F(PreferencesFile, ADamagedFileKeepsEveryLineThatReadsAndIsKeptAsideAsItWas)
{
    const QVariantMap stored{{"DefaultSession", "s-1"}, {"globalThemeColor", "green"}, {"heatQuantityUnit", "kJ"}};
    const auto replaced = [](const char* line, const QByteArray& with) {
        return [line, with](QByteArray bytes) {
            const qsizetype at = bytes.indexOf(line);
            return at < 0 ? QByteArray() : bytes.replace(at, qsizetype(std::strlen(line)), with);
        };
    };
    const struct {
        const char* what;
        std::function<QByteArray(QByteArray)> damage;
        QStringList kept;
        int lostLines;
        bool uncounted;  // lines went that nothing counts
    } cases[] = {
        {"overwritten with other bytes", [](QByteArray) { return QByteArray(300, '\xa7'); }, {}, 0, true},
        {"a NUL byte in a value", replaced("green", QByteArray("gr\0en", 5)), {"DefaultSession", "heatQuantityUnit"}, 1, false},
        {"a byte that is no UTF-8 in a value", replaced("green", "gr\xff" "en"), {"DefaultSession", "heatQuantityUnit"}, 1, false},
        {"a garbled header", replaced("[General]", "[G\xa7\x01ral"), stored.keys(), 1, false},
        // Two whole lines went after the cut: no count is told as if one were all.
        {"cut inside the session line", [](QByteArray bytes) { return bytes.left(bytes.indexOf("s-1") + 1); }, {}, 0, true},
        {"the end zeroed from the theme's line on",
         [](QByteArray bytes) {
             const qsizetype at = bytes.indexOf("globalThemeColor");
             return bytes.left(at) + QByteArray(bytes.size() - at, '\0');
         },
         {"DefaultSession"}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytesToFile(file(), PreferencesText::write(stored));
        const QByteArray damaged = c.damage(bytesOfFile(file()));
        ASSERT_FALSE(damaged.isEmpty());
        writeBytesToFile(file(), damaged);
        const qsizetype movedBefore = UnreadableFile::movedByThisProcess().size();
        relaunch();
        UserDefaults& defaults = UserDefaults::standard();
        EXPECT_EQ(defaults.allKeys(), c.kept);
        EXPECT_EQ(defaults.linesLostWhenRead(), c.lostLines);
        EXPECT_EQ(defaults.lossUncountedWhenRead(), c.uncounted);
        ASSERT_EQ(UnreadableFile::movedByThisProcess().size(), movedBefore + 1);
        const QStringList aside = QDir(TestEnvironment::homePath()).entryList({"preferences.ini.unreadable*"});
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_EQ(bytesOfFile(TestEnvironment::homePath() + u'/' + aside.last()), damaged) << "kept as it was";
        const PreferencesText::Reading written = PreferencesText::read(bytesOfFile(file()));
        EXPECT_FALSE(written.damaged()) << "written back whole at once";
        EXPECT_EQ(written.values.keys(), c.kept);

        relaunch();
        EXPECT_EQ(UserDefaults::standard().linesLostWhenRead(), c.lostLines) << "owed until told";
        EXPECT_EQ(UserDefaults::standard().lossUncountedWhenRead(), c.uncounted) << "owed until told";
        EXPECT_FALSE(PreferencesText::read(bytesOfFile(file())).damaged()) << "the file itself is whole";
        PreferencesLossNote(file()).told();
        relaunch();
        EXPECT_EQ(UserDefaults::standard().linesLostWhenRead(), 0) << "told: not told again";
        EXPECT_FALSE(UserDefaults::standard().lossUncountedWhenRead()) << "told: not told again";
        for (const QString& name : aside)
            QFile::remove(TestEnvironment::homePath() + u'/' + name);
    }
}

// A file the disk fails to read is never taken for an empty one: one failed read is read again,
// and while every read fails the values set meanwhile stay in memory, nothing is written over the
// file or set aside, and once it reads again what it holds comes back over them.
TEST_F(PreferencesFile, AFileUnreadableNowIsNeitherEmptyNorWrittenOver)
{
    const QVariantMap stored{{"DefaultSession", "s-1"}, {"globalThemeColor", "green"}};
    for (const int failedReads : {1, -1}) {
        SCOPED_TRACE(failedReads < 0 ? "every read failing" : "one failed read");
        writeBytesToFile(file(), PreferencesText::write(stored));
        const QByteArray before = bytesOfFile(file());
        const qsizetype movedBefore = UnreadableFile::movedByThisProcess().size();
        FailingDisk failing = FailingDisk::readsOf("preferences.ini", EIO, failedReads);
        relaunch();
        UserDefaults& defaults = UserDefaults::standard();
        const bool unreadable = defaults.unreadableNow();
        EXPECT_GE(FailingDisk::failedReads(), 1);
        if (failedReads > 0) {
            EXPECT_FALSE(unreadable);
            EXPECT_EQ(defaults.stringForKey("DefaultSession"), QStringLiteral("s-1"));
            EXPECT_EQ(defaults.linesLostWhenRead(), 0);
            continue;
        }
        EXPECT_TRUE(unreadable);
        EXPECT_EQ(defaults.linesLostWhenRead(), 0);
        // What a start sets when a key reads as absent.
        defaults.setObject(QStringLiteral("blue"), QStringLiteral("globalThemeColor"));
        defaults.setObject(QStringLiteral("kcal"), QStringLiteral("heatQuantityUnit"));
        defaults.synchronize();
        EXPECT_FALSE(defaults.keepNow());
        EXPECT_EQ(defaults.stringForKey("globalThemeColor"), QStringLiteral("blue")) << "this run's value";

        failing.heal();
        EXPECT_EQ(bytesOfFile(file()), before) << "written over";
        EXPECT_EQ(UnreadableFile::movedByThisProcess().size(), movedBefore) << "set aside";
        defaults.synchronize();
        EXPECT_FALSE(defaults.unreadableNow());
        EXPECT_EQ(defaults.stringForKey("DefaultSession"), QStringLiteral("s-1"));
        EXPECT_EQ(defaults.stringForKey("globalThemeColor"), QStringLiteral("green")) << "the file's own value";
        EXPECT_EQ(defaults.stringForKey("heatQuantityUnit"), QStringLiteral("kcal")) << "one it lacked";
        EXPECT_TRUE(defaults.keepNow());
        EXPECT_EQ(inTheFile(), (QVariantMap{{"DefaultSession", "s-1"}, {"globalThemeColor", "green"}, {"heatQuantityUnit", "kcal"}}));
    }
}

// Another process that writes the file meanwhile (through QSettings, as an older build or a tool
// would) keeps what it wrote: a save here lays only its own changes over the file.
TEST_F(PreferencesFile, ASaveKeepsWhatAnotherWriterWroteMeanwhile)
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(QStringLiteral("kcal"), QStringLiteral("heatQuantityUnit"));
    defaults.setBool(true, QStringLiteral("DoReceivePush"));
    defaults.synchronize();
    {
        QSettings other(file(), QSettings::IniFormat);
        other.setValue(QStringLiteral("globalThemeColor"), QStringLiteral("green"));
        other.remove(QStringLiteral("DoReceivePush"));
    }
    defaults.setInteger(2, QStringLiteral("startViewControllerIndex"));
    defaults.synchronize();
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("globalThemeColor")), QStringLiteral("green"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("DoReceivePush")));
    EXPECT_EQ(readByQSettings(file()), (QVariantMap{{"heatQuantityUnit", "kcal"},
                                                    {"globalThemeColor", "green"},
                                                    {"startViewControllerIndex", "2"}}));
}

// A change not synchronized by its caller still reaches the file: soon after from the event loop,
// or when the home moves on.
TEST_F(PreferencesFile, AChangeNotSynchronizedIsWrittenLater)
{
    UserDefaults::standard().setObject(QStringLiteral("red"), QStringLiteral("globalThemeColor"));
    EXPECT_TRUE(QTest::qWaitFor([] { return readByQSettings(file()).value("globalThemeColor") == "red"; }));

    UserDefaults::standard().setObject(QStringLiteral("blue"), QStringLiteral("globalThemeColor"));
    QTemporaryDir elsewhere;
    AppHome::setPath(elsewhere.path());
    EXPECT_EQ(readByQSettings(TestEnvironment::homePath() + QStringLiteral("/preferences.ini")).value("globalThemeColor"),
              QVariant(QStringLiteral("blue")));
}

// A process killed at any moment of its saves leaves a file that reads whole: the values of one
// save or of the next, never a mix or a part.
TEST_F(PreferencesFile, AKillDuringSavesLeavesTheLastWholeFile)
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(QString(4000, u'x'), QStringLiteral("padding"));
    defaults.setInteger(0, QStringLiteral("count"));
    defaults.synchronize();
    for (int round = 0; round < 5; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only the file's own calls here: the save path writes through AtomicFile.
            for (qint64 count = 1;; ++count) {
                UserDefaults::standard().setInteger(count, QStringLiteral("count"));
                UserDefaults::standard().setInteger(count, QStringLiteral("count copy"));
                UserDefaults::standard().synchronize();
            }
        }
        // Let it save a few times, then end it wherever it is.
        QTest::qWait(5 + round * 7);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const PreferencesText::Reading reading = PreferencesText::read(bytesOfFile(file()));
        ASSERT_FALSE(reading.damaged()) << round;
        const QVariantMap& values = reading.values;
        EXPECT_EQ(values.value(QStringLiteral("padding")).toString().size(), 4000) << round;
        EXPECT_EQ(values.value(QStringLiteral("count")), values.value(QStringLiteral("count copy"), QStringLiteral("0")))
            << round;
    }
}

// Saving never makes the caller wait for the disk: the file is replaced at once (a kill of the
// app keeps it), and the flush thread keeps it on the disk a moment later, the file's bytes and
// the home's entry for it, once for a whole burst of saves.
TEST_F(PreferencesFile, SavesWaitForNoDiskHereAndABurstIsKeptOnceOnTheFlushThread)
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(QStringLiteral("kcal"), QStringLiteral("heatQuantityUnit"));
    defaults.synchronize();
    ASSERT_TRUE(defaults.keepNow());
    DiskFlush::finish();
    const DiskWaitLog log;
    for (qint64 round = 1; round <= 5; ++round) {
        defaults.setInteger(round, QStringLiteral("startViewControllerIndex"));
        defaults.setBool(round % 2 == 0, QStringLiteral("Default_OpenYourBLE"));
        defaults.synchronize();
        EXPECT_EQ(inTheFile().value("startViewControllerIndex"), QString::number(round)) << round;
    }
    EXPECT_EQ(DiskWaitLog::count(), 0u) << "the saves waited for the disk";

    ASSERT_TRUE(QTest::qWaitFor([] { return DiskWaitLog::count() >= 2; }, 10000)) << "the saves were never kept";
    DiskFlush::finish();
    const std::vector<DiskWait> waits = DiskWaitLog::take();
    EXPECT_EQ(DiskWaitLog::pathsOf(waits), (QStringList{QFileInfo(file()).absolutePath(), file()}));
    EXPECT_EQ(DiskWaitLog::onTheMainThread(waits), QStringList());
    EXPECT_TRUE(defaults.keepNow());
    EXPECT_EQ(DiskWaitLog::count(), 0u) << "kept twice";
}

// A start that changes a value and ends soon after (the user leaves at once, the benchmark quits
// as the start's work ends): the flush thread is asked to keep the change as soon as the loop is
// through the turn that made it, so the quit owes the disk nothing and the main thread waits for
// none. A change within the second after that flush is gathered with those that follow it into
// one flush at the second's end.
TEST_F(PreferencesFile, AChangeIsKeptAtOnceOnTheFlushThreadSoAQuitSoonAfterWaitsForNoDisk)
{
    UserDefaults& defaults = UserDefaults::standard();
    const QStringList fileAndFolder{QFileInfo(file()).absolutePath(), file()};
    const auto nextTurns = [] {
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    };
    const DiskWaitLog log;

    defaults.setObject(QStringLiteral("kJ"), QStringLiteral("heatQuantityUnit"));
    nextTurns();
    QElapsedTimer sinceKept;
    sinceKept.start();
    DiskFlush::finish();
    std::vector<DiskWait> waits = DiskWaitLog::take();
    EXPECT_EQ(DiskWaitLog::pathsOf(waits), fileAndFolder);
    EXPECT_EQ(DiskWaitLog::onTheMainThread(waits), QStringList());
    // What the quit does.
    EXPECT_TRUE(defaults.keepNow());
    EXPECT_EQ(DiskWaitLog::count(), 0u) << "the quit waited for the disk";

    defaults.setInteger(2, QStringLiteral("startViewControllerIndex"));
    nextTurns();
    defaults.setBool(true, QStringLiteral("Default_OpenYourBLE"));
    nextTurns();
    DiskFlush::finish();
    // Unless this machine took the whole second to get here.
    if (sinceKept.elapsed() < 900)
        EXPECT_EQ(DiskWaitLog::count(), 0u) << "kept again within the second";
    ASSERT_TRUE(QTest::qWaitFor([] { return DiskWaitLog::count() >= 2; }, 10000)) << "the changes were never kept";
    DiskFlush::finish();
    waits = DiskWaitLog::take();
    EXPECT_EQ(DiskWaitLog::pathsOf(waits), fileAndFolder);
    EXPECT_EQ(DiskWaitLog::onTheMainThread(waits), QStringList());
    EXPECT_EQ(inTheFile().value("startViewControllerIndex"), QStringLiteral("2"));
    EXPECT_EQ(inTheFile().value("Default_OpenYourBLE"), QStringLiteral("true"));
}

// A flag of work under way in this run reaches the file only at the quit, and nobody waits for
// the disk for it: a value that lasts, written and kept while the flag is up, leaves the file's
// own value for the flag, so work that ends before the quit costs no second write (a start that
// writes a lasting value mid-download used to write the file again at its quit). Whatever the
// flag is at the quit reaches the file there, a stale one from a killed run cleared with it.
TEST_F(PreferencesFile, AFlagOfThisRunReachesTheFileOnlyAtTheQuit)
{
    const QString flag = QStringLiteral("isDownloadingMoodDiary42");
    const auto inode = [] {
        struct stat st {};
        return ::stat(QFile::encodeName(file()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const struct {
        const char* name;
        QVariantMap fileBefore;
        // What the run does to the flag after the lasting value is written and kept.
        std::optional<bool> flagAtTheQuit;
        QVariantMap fileAfterTheQuit;
    } cases[] = {
        {"the work ends before the quit", {}, std::nullopt, {{"globalThemeColor", "green"}}},
        {"the work still under way at the quit", {}, true, {{"globalThemeColor", "green"}, {flag, "true"}}},
        {"the work ends with the flag down, the file without it", {}, false, {{"globalThemeColor", "green"}}},
        {"a killed run's flag in the file, the work ending",
         {{flag, "true"}},
         std::nullopt,
         {{"globalThemeColor", "green"}}},
        {"a flag the file holds as ended, the work ending",
         {{flag, "false"}},
         false,
         {{"globalThemeColor", "green"}, {flag, "false"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytesToFile(file(), PreferencesText::write(c.fileBefore));
        relaunch();
        UserDefaults& defaults = UserDefaults::standard();
        const QByteArray before = bytesOfFile(file());
        const DiskWaitLog log;

        defaults.setBool(true, flag, UserDefaults::Lasting::ThisRun);
        defaults.synchronize();
        // The write queued for the event loop too.
        QCoreApplication::processEvents();
        EXPECT_TRUE(defaults.boolForKey(flag));
        EXPECT_EQ(bytesOfFile(file()), before) << "a flag of this run alone rewrote the file";

        defaults.setObject(QStringLiteral("green"), QStringLiteral("globalThemeColor"));
        defaults.synchronize();
        QVariantMap lasting = c.fileBefore;
        lasting.insert(QStringLiteral("globalThemeColor"), QStringLiteral("green"));
        EXPECT_EQ(inTheFile(), lasting) << "the value that lasts took the flag of this run along";
        EXPECT_TRUE(defaults.boolForKey(flag)) << "writing the file lost the flag of this run";
        // Kept by the flush thread, as the loop goes on.
        ASSERT_TRUE(QTest::qWaitFor([] { return DiskWaitLog::count() >= 2; }, 10000)) << "the value was never kept";
        DiskFlush::finish();
        EXPECT_EQ(DiskWaitLog::pathsOf(DiskWaitLog::take()), (QStringList{QFileInfo(file()).absolutePath(), file()}));

        if (!c.flagAtTheQuit)
            defaults.removeObjectForKey(flag, UserDefaults::Lasting::ThisRun);
        else
            defaults.setBool(*c.flagAtTheQuit, flag, UserDefaults::Lasting::ThisRun);
        defaults.synchronize();
        QCoreApplication::processEvents();
        EXPECT_EQ(inTheFile(), lasting);
        const ino_t written = inode();
        // What the quit does.
        EXPECT_TRUE(defaults.keepNow());
        EXPECT_EQ(inTheFile(), c.fileAfterTheQuit);
        if (c.fileAfterTheQuit == lasting)
            EXPECT_EQ(inode(), written) << "the quit wrote a file that held all it had";
        EXPECT_EQ(DiskWaitLog::count(), 0u);
    }
}

// A flag of this run removed and then removed for good (a key and the keys below it) goes from
// the file, and a flag set again to last reaches it with the next write.
TEST_F(PreferencesFile, AFlagOfThisRunChangedToLastIsWrittenAsAnyValue)
{
    const QString flag = QStringLiteral("isSavingMoodDiary42");
    writeBytesToFile(file(), PreferencesText::write({{flag, "true"}, {"kept", "yes"}}));
    relaunch();
    UserDefaults& defaults = UserDefaults::standard();

    defaults.removeObjectForKey(flag, UserDefaults::Lasting::ThisRun);
    defaults.removeObjectForKey(flag);
    defaults.synchronize();
    EXPECT_EQ(inTheFile(), (QVariantMap{{"kept", "yes"}}));

    defaults.setBool(true, flag, UserDefaults::Lasting::ThisRun);
    defaults.setBool(true, flag);
    defaults.synchronize();
    EXPECT_EQ(inTheFile(), (QVariantMap{{"kept", "yes"}, {flag, "true"}}));
}

// The quit writes what is left only where the file would change, compared with what the file
// holds: a flag set and set back leaves the file itself in place; values changed, written, then
// changed back to what the file held before reach the file; and a file another writer replaced
// meanwhile keeps what that writer wrote.
TEST_F(PreferencesFile, TheQuitWritesWhatIsLeftOnlyWhereTheFileWouldChange)
{
    const QString flag = QStringLiteral("isDownloadingMoodDiary42");
    const auto inode = [] {
        struct stat st {};
        return ::stat(QFile::encodeName(file()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const struct {
        const char* name;
        std::function<void(UserDefaults&)> run;
        QVariantMap kept;
        // Whether the quit leaves the file itself in place; either way when not given.
        std::optional<bool> sameFile;
    } cases[] = {
        {"a flag set and set back",
         [&](UserDefaults& d) {
             d.setBool(true, flag, UserDefaults::Lasting::ThisRun);
             d.setBool(false, flag, UserDefaults::Lasting::ThisRun);
         },
         {{"globalThemeColor", "green"}, {flag, "false"}}, true},
        {"values written, then set back to what the file held before",
         [&](UserDefaults& d) {
             d.setBool(true, flag, UserDefaults::Lasting::ThisRun);
             d.setObject(QStringLiteral("red"), QStringLiteral("globalThemeColor"));
             d.synchronize();
             d.setBool(false, flag, UserDefaults::Lasting::ThisRun);
             d.setObject(QStringLiteral("green"), QStringLiteral("globalThemeColor"));
         },
         {{"globalThemeColor", "green"}, {flag, "false"}}, false},
        {"another writer meanwhile, then a flag set and set back",
         [&](UserDefaults& d) {
             {
                 QSettings other(file(), QSettings::IniFormat);
                 other.setValue(QStringLiteral("globalThemeColor"), QStringLiteral("blue"));
             }
             d.setBool(true, flag, UserDefaults::Lasting::ThisRun);
             d.setBool(false, flag, UserDefaults::Lasting::ThisRun);
         },
         {{"globalThemeColor", "blue"}, {flag, "false"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytesToFile(file(), PreferencesText::write({{"globalThemeColor", "green"}, {flag, "false"}}));
        relaunch();
        UserDefaults& defaults = UserDefaults::standard();
        ASSERT_EQ(defaults.stringForKey(QStringLiteral("globalThemeColor")), QStringLiteral("green"));
        c.run(defaults);
        const ino_t before = inode();

        // What the quit does.
        EXPECT_TRUE(defaults.keepNow());
        EXPECT_EQ(inTheFile(), c.kept);
        if (c.sameFile)
            EXPECT_EQ(inode() == before, *c.sameFile);
    }
}

// A flush the disk refused is owed again: the next keeps it, and a power cut in between is
// announced rather than passed over.
TEST_F(PreferencesFile, AFlushTheDiskRefusedIsOwedAgain)
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(QStringLiteral("kJ"), QStringLiteral("heatQuantityUnit"));
    defaults.synchronize();
    {
        const FailingDisk failing = FailingDisk::waits(EIO);
        EXPECT_FALSE(defaults.keepNow());
    }
    EXPECT_EQ(inTheFile().value("heatQuantityUnit"), QStringLiteral("kJ")) << "the file is written all the same";
    const DiskWaitLog log;
    EXPECT_TRUE(defaults.keepNow());
    EXPECT_EQ(DiskWaitLog::pathsOf(DiskWaitLog::take()), (QStringList{QFileInfo(file()).absolutePath(), file()}));
    EXPECT_TRUE(defaults.keepNow());
    EXPECT_EQ(DiskWaitLog::count(), 0u);
}

// The same refusal on the flush thread, which tells the main thread only of a failure: the change
// is owed again, and the quit keeps it.
TEST_F(PreferencesFile, AFlushTheDiskRefusedOnTheFlushThreadIsOwedToTheQuit)
{
    UserDefaults& defaults = UserDefaults::standard();
    relaunch();
    {
        const FailingDisk failing = FailingDisk::waits(EIO);
        defaults.setObject(QStringLiteral("kJ"), QStringLiteral("heatQuantityUnit"));
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        DiskFlush::finish();
    }
    // The flush thread's word of its failure.
    QCoreApplication::processEvents();
    EXPECT_EQ(inTheFile().value("heatQuantityUnit"), QStringLiteral("kJ"));
    const DiskWaitLog log;
    EXPECT_TRUE(defaults.keepNow());
    const std::vector<DiskWait> waits = DiskWaitLog::take();
    EXPECT_EQ(DiskWaitLog::onTheMainThread(waits), (QStringList{QFileInfo(file()).absolutePath(), file()}));
}

} // namespace
