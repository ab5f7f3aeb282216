// The main database as the app finds it when it opens it: what SQLite reads of the store and its
// log is kept in place; a store SQLite finds damaged is set aside with what it held, a new one in
// its place, and the measurements never uploaded that SQLite can still read of it carried over,
// each once, in one take-over that a kill anywhere on the way does not lose or double; a store
// that cannot be read now is neither set aside nor taken for empty.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UnreadableFile.h"
#include "store/DBData.h"
#include "store/DBSaveSteps.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/QuenvarUserDefault.h"
#include "store/StoreSchema.h"
#include "support/DiskWaitLog.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QtEndian>

#include <cctype>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

using namespace StoreTestSupport;

namespace {

QString databasePath()
{
    return AppHome::documentFilePath(StoreSchema::databaseFileName);
}

QString asidePath()
{
    return databasePath() + QStringLiteral(".unreadable");
}

// What a new process of the app finds: the database opened again.
void reopenDatabase() { AppHome::setPath(AppHome::path()); }

QuenvarDBManager& store() { return *QuenvarDBManager::defaultDBManager(); }

QString integrity()
{
    SqliteResultSet rs = db().executeQuery(QStringLiteral("PRAGMA integrity_check"));
    return rs.next() ? rs.stringForColumnIndex(0) : QStringLiteral("unread");
}

// Every file of the store and its set-aside copies, as a later look at the home finds them.
void removeStoreFiles()
{
    const QDir folder(AppHome::documentsPath());
    for (const QString& name : folder.entryList({StoreSchema::databaseFileName + QStringLiteral("*")},
                                                QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = folder.filePath(name);
        if (QFileInfo(path).isDir())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

// An owner with two measurements never uploaded and one uploaded, and a large table written
// after them, so that the file's second half holds none of the measurements.
void fillDatabase()
{
    QuenvarDB().createDataBase();
    DBUser().saveUserInfo({{"account_name", "owner"}, {"serverID", "100"}}, 0);
    for (const auto& [date, serverId] : {std::pair{"2026-12-01 07:30:00", "0"}, std::pair{"2026-12-02 07:30:00", "41"},
                                         std::pair{"2026-12-03 07:30:00", "0"}})
        DBData().saveUserData({{"userid", "1"}, {"user_serverID", "100"}, {"date", date}, {"weight", "61.5"},
                               {"serverID", serverId}},
                              "1");
    db().executeUpdate(QStringLiteral("CREATE TABLE notes (body BLOB)"));
    for (int i = 0; i < 40; ++i)
        db().executeUpdate(QStringLiteral("INSERT INTO notes VALUES (zeroblob(4000))"));
}

struct Damage {
    const char* name;
    std::function<void(QByteArray&)> apply;
    QStringList kept;  // the dates of the rows in the store afterwards
};

void saveWeighing(const char* date, const char* serverId)
{
    DBData().saveUserData({{"userid", "1"}, {"user_serverID", "100"}, {"date", date}, {"weight", "61.5"}, {"serverID", serverId}},
                          "1");
}

// The store, its log and SQLite's index of the log, as a killed app leaves them, with the app's
// own notes and marks beside them.
struct KilledFiles {
    QByteArray store;
    QByteArray log;
    QByteArray index;
    QMap<QString, QByteArray> beside;  // by name
};

// The files as they are on the disk now, with the app still running: what a kill would leave.
KilledFiles filesNow()
{
    KilledFiles files{TestFiles::bytes(databasePath()), TestFiles::bytes(databasePath() + QStringLiteral("-wal")),
                      TestFiles::bytes(databasePath() + QStringLiteral("-shm")), {}};
    const QDir folder(AppHome::documentsPath());
    for (const QString& name : folder.entryList({StoreSchema::databaseFileName + QStringLiteral(".*")}, QDir::Files))
        files.beside.insert(name, TestFiles::bytes(folder.filePath(name)));
    return files;
}

// Puts back the files a killed app left, the app closed first (its close would have copied the
// log back into the file).
void leaveAsKilled(const KilledFiles& files)
{
    reopenDatabase();
    removeStoreFiles();
    EXPECT_TRUE(TestFiles::write(databasePath(), files.store));
    if (!files.log.isEmpty())
        EXPECT_TRUE(TestFiles::write(databasePath() + QStringLiteral("-wal"), files.log));
    if (!files.index.isEmpty())
        EXPECT_TRUE(TestFiles::write(databasePath() + QStringLiteral("-shm"), files.index));
    for (auto file = files.beside.cbegin(); file != files.beside.cend(); ++file)
        EXPECT_TRUE(TestFiles::write(AppHome::documentFilePath(file.key()), file.value()));
}

// The files as the app killed in `run` leaves them, `run` giving them: an owner and a weighing
// never uploaded written back into the file, then what `run` writes in the log.
KilledFiles killedIn(const std::function<KilledFiles()>& run)
{
    removeStoreFiles();
    reopenDatabase();
    QuenvarDB().createDataBase();
    DBUser().saveUserInfo({{"account_name", "owner"}, {"serverID", "100"}}, 0);
    saveWeighing("2026-12-01 07:30:00", "0");
    // The flush of that commit reads the store on a connection of its own; a copy of the log
    // into the file cannot pass a reader, so it waits for the flush.
    DiskFlush::finish();
    EXPECT_TRUE(QuenvarDBManager::checkpointLogNow());
    const KilledFiles files = run();
    leaveAsKilled(files);
    return files;
}

// The same, killed after its last save.
KilledFiles killedAfter(const std::function<void()>& commits)
{
    return killedIn([&commits] {
        commits();
        return filesNow();
    });
}

// The files as they were when this thread began its `nth` wait for the disk for the store's
// file named `name` (the store's, or its log's), as a kill in that wait leaves them: the wait
// itself changes nothing a kill of the app would lose.
class FilesAtWait
{
public:
    FilesAtWait(const QString& name, int nth)
    {
        state() = {QFile::encodeName(QLatin1Char('/') + name).toStdString(), nth, 0, std::this_thread::get_id(), {}};
        diskWaitFileListener() = &seen;
    }
    ~FilesAtWait() { diskWaitFileListener() = nullptr; }
    FilesAtWait(const FilesAtWait&) = delete;
    FilesAtWait& operator=(const FilesAtWait&) = delete;

    // Nothing while that wait has not come.
    const std::optional<KilledFiles>& files() const { return state().files; }

private:
    struct State {
        std::string pathEnd;
        int nth = 0;
        int waits = 0;
        std::thread::id thread;
        std::optional<KilledFiles> files;
    };
    static State& state()
    {
        static State waiting;
        return waiting;
    }
    static void seen(int fd)
    {
        State& s = state();
        if (std::this_thread::get_id() != s.thread || s.files)
            return;
        const std::string path = pathOfDescriptor(fd);
        if (path.size() < s.pathEnd.size() || path.compare(path.size() - s.pathEnd.size(), s.pathEnd.size(), s.pathEnd) != 0)
            return;
        if (++s.waits == s.nth)
            s.files = filesNow();
    }
};

QString logName()
{
    return StoreSchema::databaseFileName + QStringLiteral("-wal");
}

// Three weighings saved into the log (the second one uploaded), then the app killed in the copy
// of the log back into the file, as it begins its `nth` wait for the file named `name`. The copy
// flushes the log, then the file, and then the new header of the log it starts again in place.
KilledFiles killedInCopyBackAt(const QString& name, int nth)
{
    return killedIn([&name, nth] {
        saveWeighing("2026-12-02 07:30:00", "0");
        saveWeighing("2026-12-03 07:30:00", "41");
        saveWeighing("2026-12-04 07:30:00", "0");
        DiskFlush::finish();
        const FilesAtWait kill(name, nth);
        EXPECT_TRUE(QuenvarDBManager::checkpointLogNow());
        EXPECT_TRUE(kill.files()) << "no such wait in the copy";
        return kill.files().value_or(filesNow());
    });
}

// The copy killed in the flush of the log's new header, then the next run killed in the flush of
// the header its first weighing writes again.
KilledFiles killedInTheNewHeadersFlushTwice()
{
    killedInCopyBackAt(logName(), 2);
    QuenvarDB().createDataBase();
    std::optional<KilledFiles> files;
    {
        const FilesAtWait kill(logName(), 1);
        saveWeighing("2026-12-05 07:30:00", "0");
        files = kill.files();
    }
    EXPECT_TRUE(files) << "the first commit did not write the log's header again";
    const KilledFiles killed = files.value_or(filesNow());
    leaveAsKilled(killed);
    return killed;
}


// The log's layout, for damaging it where a test means to: a 32-byte header, then frames of a
// 24-byte header and a page; a frame whose header names the database's size ends a commit.
constexpr qsizetype kLogHeader = 32;
constexpr qsizetype kFrameHeader = 24;

qsizetype frameSize(const QByteArray& log)
{
    return kFrameHeader + qFromBigEndian<quint32>(log.constData() + 8);
}

qsizetype frameAt(const QByteArray& log, qsizetype frame)
{
    return kLogHeader + frame * frameSize(log);
}

// The frames of the log's generation, by commit: the first and last frame of each. Frames of an
// earlier generation (other salts) may follow them in the file.
QList<std::pair<qsizetype, qsizetype>> commitsIn(const QByteArray& log)
{
    QList<std::pair<qsizetype, qsizetype>> commits;
    qsizetype first = 0;
    for (qsizetype frame = 0; frameAt(log, frame + 1) <= log.size(); ++frame) {
        const char* header = log.constData() + frameAt(log, frame);
        if (std::memcmp(header + 8, log.constData() + 16, 8) != 0)
            break;
        if (qFromBigEndian<quint32>(header + 4) != 0) {
            commits.append({first, frame});
            first = frame + 1;
        }
    }
    return commits;
}

// Two more never uploaded and one uploaded in the log, each its own commit.
KilledFiles killedWithCommitsInTheLog()
{
    const KilledFiles killed = killedAfter([] {
        saveWeighing("2026-12-02 07:30:00", "0");
        saveWeighing("2026-12-03 07:30:00", "41");
        saveWeighing("2026-12-04 07:30:00", "0");
    });
    EXPECT_EQ(commitsIn(killed.log).size(), 4) << "the log's start, then a commit a weighing";
    return killed;
}

// The page a table or an index of the open store starts on.
qsizetype rootPageOf(const QString& name)
{
    SqliteResultSet rs = db().executeQuery(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {name});
    return rs.next() ? rs.longLongForColumnIndex(0) : 0;
}

QByteArray withPageGarbled(QByteArray store, qsizetype page)
{
    const qsizetype pageSize = 4096;
    EXPECT_GE(store.size(), page * pageSize);
    store.replace((page - 1) * pageSize, pageSize, QByteArray(pageSize, '\xa7'));
    return store;
}

void flipBitOfFrame(QByteArray& log, qsizetype frame)
{
    const qsizetype at = frameAt(log, frame) + kFrameHeader + 1000;
    log[at] = char(log.at(at) ^ 0x04);
}

} // namespace

TEST(DamagedDatabase, IsSetAsideWholeAndWhatWasNeverUploadedIsCarriedOver)
{
    const QStringList bothRows{"2026-12-01 07:30:00", "2026-12-03 07:30:00"};
    const Damage damages[] = {
        {"cut in half", [](QByteArray& bytes) { bytes.truncate(bytes.size() / 2); }, bothRows},
        {"its last pages overwritten", [](QByteArray& bytes) { bytes.replace(bytes.size() - 9000, 9000, QByteArray(9000, '\x5a')); }, bothRows},
        {"garbage bytes", [](QByteArray& bytes) { bytes = QByteArray(bytes.size(), '\xa7'); }, {}},
        {"its header overwritten", [](QByteArray& bytes) { bytes.replace(0, 100, QByteArray(100, '\x01')); }, {}},
        {"emptied", [](QByteArray& bytes) { bytes.clear(); }, {}},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        removeStoreFiles();
        reopenDatabase();
        fillDatabase();
        reopenDatabase();  // closed: everything is in the file itself
        QByteArray bytes = TestFiles::bytes(databasePath());
        ASSERT_GT(bytes.size(), 100000);
        damage.apply(bytes);
        ASSERT_TRUE(TestFiles::write(databasePath(), bytes));

        QuenvarDB().createDataBase();

        EXPECT_EQ(TestFiles::bytes(asidePath()), bytes) << "the damaged file is kept as it was";
        EXPECT_TRUE(UnreadableFile::movedByThisProcess().contains(databasePath()));
        EXPECT_EQ(column("Data", "date"), damage.kept);
        EXPECT_EQ(column("Data", "serverID"), QStringList(damage.kept.size(), QStringLiteral("0")));
        EXPECT_EQ(column("Data", "userid"), QStringList(damage.kept.size(), QStringLiteral("0")))
            << "nobody's until their person is saved again";
        EXPECT_EQ(store().keptAtTakeOver(), std::optional<int>(int(damage.kept.size()))) << "what the user is told";
        EXPECT_EQ(rowCount("User"), 0);
        // The new database works, and the sign-out wipe keeps the damaged one.
        DBUser().saveUserInfo({{"account_name", "owner"}, {"serverID", "100"}}, 0);
        EXPECT_EQ(DBData().findTheLastData("1", 1).value("date"),
                  damage.kept.isEmpty() ? QVariant() : QVariant(damage.kept.last()));
        QuenvarUserDefault::ClearAll();
        EXPECT_EQ(TestFiles::bytes(asidePath()), bytes);
    }
}

TEST(DamagedDatabase, AHealthyDatabaseIsOpenedAsItIs)
{
    fillDatabase();
    reopenDatabase();
    QuenvarDB().createDataBase();
    EXPECT_FALSE(QFileInfo::exists(asidePath()));
    EXPECT_EQ(rowCount("Data"), 3);
    EXPECT_EQ(rowCount("notes"), 40);
    EXPECT_EQ(store().keptAtTakeOver(), std::nullopt);
}

// A run that ended (killed, or quit with its log started again) leaves commits in the store's log:
// the next start reads them all and counts them without copying them back, so it waits for no
// disk (the copy waited three times on the thread that opens the store).
TEST(DamagedDatabase, AStoreLeftWithCommitsInItsLogOpensWithoutWaitingForTheDisk)
{
    killedWithCommitsInTheLog();
    DiskFlush::finish();  // what the killed run's store owed the disk
    const DiskWaitLog log;
    QuenvarDB().createDataBase();
    EXPECT_EQ(DiskWaitLog::pathsOf(DiskWaitLog::take()), QStringList());
    EXPECT_EQ(rowCount("Data"), 4);
    EXPECT_EQ(store().logTakeBackToTell(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(asidePath()));
    EXPECT_FALSE(QFileInfo::exists(asidePath() + QStringLiteral("-wal")));
}

// A run that saves nothing leaves what an earlier run left in the log where it is: its end copies
// nothing back and waits for no disk. Once it saves, its end copies the whole log back.
TEST(DamagedDatabase, ARunThatSavesNothingEndsWithoutCopyingTheLogBack)
{
    killedWithCommitsInTheLog();
    QuenvarDB().createDataBase();
    DiskFlush::finish();
    const QByteArray file = TestFiles::bytes(databasePath());
    {
        const DiskWaitLog log;
        EXPECT_TRUE(QuenvarDBManager::checkpointLogNow());
        EXPECT_EQ(DiskWaitLog::pathsOf(DiskWaitLog::take()), QStringList());
    }
    EXPECT_EQ(TestFiles::bytes(databasePath()), file) << "copied back";
    EXPECT_EQ(rowCount("Data"), 4);

    saveWeighing("2026-12-05 07:30:00", "0");
    DiskFlush::finish();
    EXPECT_TRUE(QuenvarDBManager::checkpointLogNow());
    const QString alone = AppHome::path() + QStringLiteral("/alone.sqlite");
    ASSERT_TRUE(TestFiles::write(alone, TestFiles::bytes(databasePath())));
    SqliteDatabase copy(alone);
    ASSERT_TRUE(copy.open());
    SqliteResultSet rows = copy.executeQuery(QStringLiteral("SELECT count(*) FROM Data"));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.intForColumnIndex(0), 5) << "the file alone holds every weighing";
}

namespace {

// A damage done to the store's log after a run was killed with it, and what the next start makes
// of it.
struct LogDamage {
    const char* name;
    std::function<void(QByteArray&)> apply;
    QStringList kept;  // the weighings' dates the store holds afterwards
    bool setAside;     // the log set aside whole, and the user told
    std::function<KilledFiles()> killed = killedWithCommitsInTheLog;
};

void PrintTo(const LogDamage& damage, std::ostream* os)
{
    *os << damage.name;
}

// The mark SQLite's copy of the log into the file leaves when it has copied it all back.
QString copiedBackMarkName()
{
    return StoreSchema::databaseFileName + QStringLiteral(".log-copied-back");
}

std::vector<LogDamage> logDamages()
{
    const QStringList fileOnly{"2026-12-01 07:30:00"};
    const QStringList everyWeighing{"2026-12-01 07:30:00", "2026-12-02 07:30:00", "2026-12-03 07:30:00",
                                    "2026-12-04 07:30:00"};
    const auto flipInCommit = [](int commit) {
        return [commit](QByteArray& log) { flipBitOfFrame(log, commitsIn(log).at(commit).first); };
    };
    const auto flipOrder = [](QByteArray& log) { log[3] = char(log.at(3) ^ 0x01); };
    const auto garbleHeader = [](QByteArray& log) { log.replace(0, kLogHeader, QByteArray(kLogHeader, '\x5c')); };
    const auto asItWas = [](QByteArray&) {};
    const auto killedInTheNewHeadersFlush = [] { return killedInCopyBackAt(logName(), 2); };
    return {
        {"its header garbled", garbleHeader, fileOnly, true},
        {"garbage all through", [](QByteArray& log) { log.fill('\xa7'); }, fileOnly, true},
        {"cut inside its header", [](QByteArray& log) { log.truncate(kLogHeader - 5); }, fileOnly, true},
        {"a bit of its first commit flipped", flipInCommit(0), fileOnly, true},
        {"the byte-order bit of its magic flipped", flipOrder, fileOnly, true},
        {"the byte-order bit of its magic flipped, and a bit of its second weighing's commit",
         [flipOrder](QByteArray& log) {
             flipOrder(log);
             flipBitOfFrame(log, commitsIn(log).at(2).first);
         },
         fileOnly, true},
        {"only its header, as a kill before its first commit leaves it",
         [](QByteArray& log) { log.truncate(kLogHeader); }, fileOnly, false},
        {"its header and its first frame's header, as a kill before the frame's page leaves them",
         [](QByteArray& log) { log.truncate(kLogHeader + kFrameHeader); }, fileOnly, false},
        {"its header and its first frame but for its last byte",
         [](QByteArray& log) { log.truncate(frameAt(log, 1) - 1); }, fileOnly, false},
        {"its header and its first commit, whole", [](QByteArray& log) { log.truncate(frameAt(log, 1)); }, fileOnly, false},
        {"a bit of the first weighing's commit flipped", flipInCommit(1), fileOnly, false},
        {"a bit of the second weighing's commit flipped", flipInCommit(2), {"2026-12-01 07:30:00", "2026-12-02 07:30:00"}, false},
        {"a bit of its last commit flipped", flipInCommit(3),
         {"2026-12-01 07:30:00", "2026-12-02 07:30:00", "2026-12-03 07:30:00"}, false},
        {"cut in its last frame", [](QByteArray& log) { log.truncate(frameAt(log, commitsIn(log).last().second) + 100); },
         {"2026-12-01 07:30:00", "2026-12-02 07:30:00", "2026-12-03 07:30:00"}, false},
        {"intact", asItWas, everyWeighing, false},
        // The copy back into the file killed at each of its waits for the disk.
        {"intact, the copy back killed in its flush of the log", asItWas, everyWeighing, false,
         [] { return killedInCopyBackAt(logName(), 1); }},
        {"intact, the copy back killed in its flush of the file", asItWas, everyWeighing, false,
         [] { return killedInCopyBackAt(StoreSchema::databaseFileName, 1); }},
        {"started again in place, killed in the flush of its new header", asItWas, everyWeighing, false,
         killedInTheNewHeadersFlush},
        {"started again in place, its new header torn in that flush by a power cut", garbleHeader, everyWeighing, false,
         killedInTheNewHeadersFlush},
        {"started again in place and killed so, then the next run killed in the flush of the header its first "
         "weighing writes again",
         asItWas, everyWeighing, false, killedInTheNewHeadersFlushTwice},
        {"started again in place and killed so, the copy's mark taken back by a power cut", asItWas, everyWeighing, true,
         [] {
             KilledFiles killed = killedInCopyBackAt(logName(), 2);
             EXPECT_EQ(killed.beside.remove(copiedBackMarkName()), 1) << "the copy left no mark";
             leaveAsKilled(killed);
             return killed;
         }},
        {"started again in place, a weighing saved into it, then its header garbled", garbleHeader, everyWeighing, true,
         [] {
             return killedAfter([] {
                 saveWeighing("2026-12-02 07:30:00", "0");
                 saveWeighing("2026-12-03 07:30:00", "41");
                 saveWeighing("2026-12-04 07:30:00", "0");
                 DiskFlush::finish();
                 EXPECT_TRUE(QuenvarDBManager::checkpointLogNow());
                 saveWeighing("2026-12-05 07:30:00", "0");
             });
         }},
    };
}

} // namespace

class DamagedDatabaseLog : public ::testing::TestWithParam<LogDamage>
{
};

// SQLite reads a log up to its first frame that fails its check and drops the rest: the store it
// reads is one that existed, and it is kept in place with its account, never set aside for a
// damaged or torn log. A log it reads no commit of (its header garbled or naming the other byte
// order of its checksums, garbage, its first commit damaged) would be written over by the next
// commit: it is set aside whole, as it was, and the user told that nothing could be taken back
// from it, as SQLite reads nothing of it on a copy either. A log that holds its header and less
// than a frame after it, as a kill between SQLite writing a new log's header and its first commit
// leaves it, lost nothing: it is left to SQLite, and nobody is told of a loss. So is a log SQLite
// started again in place over frames it had all copied back into the file, killed (or torn by a
// power cut) before its first commit: the copy marked it so. Without that mark, or once a commit
// went into the log after it, a log SQLite cannot read is set aside as ever.
TEST_P(DamagedDatabaseLog, WhatSQLiteReadsOfItIsKeptInPlaceAndALogItCannotReadIsSetAsideWhole)
{
    const LogDamage& damage = GetParam();
    const QString markName = copiedBackMarkName();
    const KilledFiles killed = damage.killed();
    if (HasFatalFailure())
        return;
    QByteArray log = killed.log;
    damage.apply(log);
    ASSERT_TRUE(TestFiles::write(databasePath() + QStringLiteral("-wal"), log));

    QuenvarDB().createDataBase();

    EXPECT_FALSE(QFileInfo::exists(asidePath()));
    EXPECT_FALSE(store().unreadable());
    EXPECT_EQ(TestFiles::bytes(asidePath() + QStringLiteral("-wal")), damage.setAside ? log : QByteArray());
    EXPECT_EQ(store().keptAtTakeOver(), std::nullopt);
    EXPECT_EQ(rowCount("User"), 1) << "still signed in";
    EXPECT_EQ(column("Data", "date"), damage.kept);
    EXPECT_EQ(column("Data", "userid"), QStringList(damage.kept.size(), QStringLiteral("1"))) << "each its person's";
    EXPECT_EQ(store().logTakeBackToTell(), damage.setAside ? std::optional<int>(0) : std::nullopt)
        << "what the user is told";
    EXPECT_EQ(integrity(), "ok");

    // The store goes on in a log of its own; the one set aside stays as it was. Its first
    // commit leaves no mark that would speak for the frames it writes.
    saveWeighing("2026-12-06 07:30:00", "0");
    EXPECT_FALSE(QFileInfo::exists(AppHome::documentFilePath(markName)));
    reopenDatabase();
    QuenvarDB().createDataBase();
    EXPECT_EQ(column("Data", "date"), QStringList(damage.kept) << QStringLiteral("2026-12-06 07:30:00"));
    EXPECT_EQ(TestFiles::bytes(asidePath() + QStringLiteral("-wal")), damage.setAside ? log : QByteArray());
    EXPECT_EQ(store().logTakeBackToTell(), damage.setAside ? std::optional<int>(0) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedDatabaseLog, ::testing::ValuesIn(logDamages()),
                         [](const ::testing::TestParamInfo<LogDamage>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// One commit that splits the table's pages, one bit flipped in any one of its frames: the store
// is as it was before that commit, every row of it once, never older pages of the table beside
// newer ones.
TEST(DamagedDatabase, ADamagedFrameOfACommitOverManyPagesLeavesTheStoreAsBeforeIt)
{
    const auto weighingAt = [](int i) { return QStringLiteral("2026-11-01 07:00:%1").arg(i, 3, 10, QLatin1Char('0')); };
    const KilledFiles killed = killedAfter([&weighingAt] {
        db().beginTransaction();
        for (int i = 0; i < 199; ++i)
            db().executeUpdate(QStringLiteral("INSERT INTO Data (userid, user_serverID, date, weight, serverID) VALUES "
                                              "('1', '100', ?, '61.5', '0')"),
                               {weighingAt(i)});
        db().commit();
    });
    const QList<std::pair<qsizetype, qsizetype>> commits = commitsIn(killed.log);
    ASSERT_EQ(commits.size(), 2) << "the log's start, then the weighings' commit";
    const auto [first, last] = commits.last();
    ASSERT_GE(last - first + 1, 4) << "the commit spans several pages";
    for (qsizetype frame = first; frame <= last; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        KilledFiles damaged = killed;
        flipBitOfFrame(damaged.log, frame);
        leaveAsKilled(damaged);

        QuenvarDB().createDataBase();

        EXPECT_EQ(column("Data", "date"), QStringList{"2026-12-01 07:30:00"});
        EXPECT_EQ(integrity(), "ok");
        EXPECT_FALSE(QFileInfo::exists(asidePath()));
        EXPECT_FALSE(QFileInfo::exists(asidePath() + QStringLiteral("-wal"))) << "SQLite reads the log up to that commit";
    }
    leaveAsKilled(killed);
    QuenvarDB().createDataBase();
    EXPECT_EQ(rowCount("Data"), 200) << "the commit itself is read whole";
}

// The store's file emptied, gone or replaced by a folder while its log stayed: SQLite would
// delete the log of an empty file. The log is set aside with it, and what SQLite reads of the
// log alone is carried over, exactly as much as the user is told.
TEST(DamagedDatabase, AStoreLostBesideItsLogIsSetAsideAndWhatTheLogHoldsCarriedOver)
{
    const QStringList unsent{"2026-12-01 07:30:00", "2026-12-03 07:30:00"};
    const struct {
        const char* name;
        std::function<void()> lose;
        QStringList kept;
    } losses[] = {
        {"emptied", [] { ASSERT_TRUE(TestFiles::write(databasePath(), {})); }, unsent},
        {"gone", [] { ASSERT_TRUE(QFile::remove(databasePath())); }, unsent},
        {"a folder in its place",
         [] { ASSERT_TRUE(QFile::remove(databasePath()) && QDir().mkpath(databasePath() + QStringLiteral("/inside"))); },
         unsent},
        // SQLite reads no log whose header fails: nothing is kept, and the user is told so.
        {"emptied, its log's header garbled",
         [] {
             QByteArray log = TestFiles::bytes(databasePath() + QStringLiteral("-wal"));
             log.replace(0, kLogHeader, QByteArray(kLogHeader, '\x5c'));
             ASSERT_TRUE(TestFiles::write(databasePath(), {}) && TestFiles::write(databasePath() + QStringLiteral("-wal"), log));
         },
         {}},
    };
    for (const auto& loss : losses) {
        SCOPED_TRACE(loss.name);
        removeStoreFiles();
        reopenDatabase();
        QuenvarDB().createDataBase();
        DBUser().saveUserInfo({{"account_name", "owner"}, {"serverID", "100"}}, 0);
        for (const auto& [date, serverId] : {std::pair{"2026-12-01 07:30:00", "0"}, std::pair{"2026-12-02 07:30:00", "41"},
                                             std::pair{"2026-12-03 07:30:00", "0"}})
            saveWeighing(date, serverId);
        const KilledFiles files = filesNow();
        ASSERT_GT(files.log.size(), kLogHeader);
        leaveAsKilled(files);
        loss.lose();
        const QByteArray log = TestFiles::bytes(databasePath() + QStringLiteral("-wal"));

        QuenvarDB().createDataBase();

        EXPECT_EQ(TestFiles::bytes(asidePath() + QStringLiteral("-wal")), log) << "the log is kept as it was";
        EXPECT_EQ(column("Data", "date"), loss.kept);
        EXPECT_EQ(store().keptAtTakeOver(), std::optional<int>(int(loss.kept.size())));
        EXPECT_EQ(rowCount("User"), 0);
        EXPECT_EQ(integrity(), "ok");
    }
}

// A weighing whose upload left before the app was killed: the server may hold it under the
// identifier its row's journal keeps. Carried over from a damaged store, it keeps that
// identifier, so that its next upload names the same measurement and the server keeps one copy.
TEST(DamagedDatabase, AWeighingCarriedOverKeepsTheIdentifierItsUploadGoesUnder)
{
    const QVariantMap journaled{{"user_serverID", "100"}, {"date", "2026-12-02 07:30:00"}, {"identifier", "uuid-sent-once"}};
    qsizetype ownerPage = 0;
    const KilledFiles killed = killedAfter([&journaled, &ownerPage] {
        EXPECT_NE(DBSaveSteps().saveRowOwing({{"userid", "1"}, {"user_serverID", "100"}, {"date", "2026-12-02 07:30:00"},
                                              {"weight", "61.5"}, {"serverID", "0"}},
                                             "1", {{0, DBSaveSteps::uploadStep(), journaled}}),
                  0);
        ownerPage = rootPageOf(QStringLiteral("User"));
    });
    // The owner's page damaged in the file; the log holds the weighing and its journal.
    ASSERT_TRUE(TestFiles::write(databasePath(), withPageGarbled(killed.store, ownerPage)));

    QuenvarDB().createDataBase();

    ASSERT_TRUE(UnreadableFile::movedByThisProcess().contains(databasePath()));
    ASSERT_EQ(column("Data", "date"), (QStringList{"2026-12-01 07:30:00", "2026-12-02 07:30:00"}));
    const qint64 carried = column("Data", "id").last().toLongLong();
    const QList<DBSaveSteps::Step> steps = DBSaveSteps().owed();
    ASSERT_EQ(steps.size(), 1) << "the weighing that never had one draws it at its first upload";
    EXPECT_EQ(steps.first().dataId, carried);
    EXPECT_EQ(steps.first().name, DBSaveSteps::uploadStep());
    EXPECT_EQ(steps.first().detail, journaled);
}

TEST(DamagedDatabase, AFolderInTheStoresPlaceIsSetAsideAndANewStoreMade)
{
    removeStoreFiles();
    reopenDatabase();
    ASSERT_TRUE(QDir().mkpath(databasePath() + QStringLiteral("/inside")));
    QuenvarDB().createDataBase();
    EXPECT_TRUE(QFileInfo(databasePath()).isFile());
    EXPECT_TRUE(QFileInfo(asidePath() + QStringLiteral("/inside")).isDir()) << "kept as it was";
    EXPECT_TRUE(UnreadableFile::movedByThisProcess().contains(databasePath()));
    EXPECT_EQ(store().keptAtTakeOver(), std::optional<int>(0));
    DBUser().saveUserInfo({{"account_name", "owner"}, {"serverID", "100"}}, 0);
    EXPECT_EQ(rowCount("User"), 1);
}

// A store whose log cannot be opened now, after a clean exit: nothing in it is
// known to be lost. It is tried again and then said to be unreadable, never set aside or taken
// for a store without an account; once the disk lets it be read, everything is there.
TEST(DamagedDatabase, AStoreThatCannotBeReadNowIsNeitherSetAsideNorTakenForEmpty)
{
    fillDatabase();
    reopenDatabase();
    const QString blocker = databasePath() + QStringLiteral("-wal");
    ASSERT_FALSE(QFileInfo::exists(blocker)) << "a clean exit leaves no log";
    ASSERT_TRUE(QDir().mkpath(blocker));

    QuenvarDB().createDataBase();

    EXPECT_TRUE(store().unreadable());
    EXPECT_EQ(DBUser().readWithUid(QStringLiteral("1")), std::nullopt) << "a failed read, not a missing owner";
    EXPECT_EQ(DBData().countNotUploaded(), -1);
    EXPECT_FALSE(QFileInfo::exists(asidePath()));
    EXPECT_EQ(store().keptAtTakeOver(), std::nullopt);

    ASSERT_TRUE(QDir(blocker).removeRecursively());
    reopenDatabase();
    QuenvarDB().createDataBase();
    EXPECT_FALSE(store().unreadable());
    EXPECT_EQ(DBUser().readWithUid(QStringLiteral("1")).value_or(QVariantMap()).value("account_name"), "owner");
    EXPECT_EQ(rowCount("Data"), 3);
}

namespace {

// A home of 1,000 weighings never uploaded, each journaled with the identifier its upload goes
// under, saved in one commit.
constexpr int kUnsent = 1000;

QString unsentDate(int i)
{
    return QDateTime(QDate(2024, 1, 1), QTime(7, 0)).addSecs(qint64(i) * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString identifierOf(const QString& date)
{
    return QStringLiteral("uuid-") + date;
}

struct UnsentHome {
    QByteArray store;
    QByteArray log;
    qsizetype indexPage = 0;  // the first page of the index on the weighings' times
};

// `copiedBack`: the commit copied from the log into the file before the app was killed.
UnsentHome homeOfUnsentWeighings(bool copiedBack)
{
    removeStoreFiles();
    reopenDatabase();
    QuenvarDB().createDataBase();
    DBUser().saveUserInfo({{"account_name", "owner"}, {"serverID", "100"}}, 0);
    db().beginTransaction();
    for (int i = 0; i < kUnsent; ++i) {
        db().executeUpdate(QStringLiteral("INSERT INTO Data (userid, user_serverID, date, weight, serverID) VALUES "
                                          "('1', '100', ?, '61.5', '0')"),
                           {unsentDate(i)});
        const QVariantMap journal{{"user_serverID", "100"}, {"date", unsentDate(i)}, {"identifier", identifierOf(unsentDate(i))}};
        db().executeUpdate(QStringLiteral("INSERT INTO SaveStep (data_id, step, detail) VALUES (?, ?, ?)"),
                           {db().lastInsertRowId(), DBSaveSteps::uploadStep(), QString::fromUtf8(Json::serialize(journal))});
    }
    EXPECT_TRUE(db().commit());
    if (copiedBack) {
        // The flush thread's own connection, reading the new store, would hold part of the log back.
        DiskFlush::finish();
        EXPECT_TRUE(QuenvarDBManager::checkpointLogNow());
    }
    UnsentHome home;
    home.indexPage = rootPageOf(QStringLiteral("Data_userid_date"));
    const KilledFiles files = filesNow();
    home.store = files.store;
    home.log = files.log;
    reopenDatabase();
    return home;
}

// Each weighing's date with the identifier its journal holds, as "date identifier"; a weighing
// journaled twice, or not at all, shows so.
QStringList weighingsWithIdentifiers()
{
    QStringList rows;
    SqliteResultSet rs = db().executeQuery(
        QStringLiteral("SELECT d.date, group_concat(json_extract(s.detail, '$.identifier')) FROM Data d "
                       "LEFT JOIN SaveStep s ON s.data_id = d.id AND s.step = ? GROUP BY d.id ORDER BY d.date"),
        {DBSaveSteps::uploadStep()});
    while (rs.next())
        rows.append(rs.stringForColumnIndex(0) + u' ' + rs.stringForColumnIndex(1));
    return rows;
}

// Opens the store in a child process that is killed at `step`.
void openKilledAt(const char* step)
{
    // No connection is open here: the child must not close one of this process's.
    const pid_t child = ::fork();
    if (child == 0) {
        qputenv("QUENVAR_KILL_AT", step);
        QuenvarDB().createDataBase();
        ::_exit(3);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed at " << step;
}

} // namespace

// Every shape of damage the take-over starts from, crossed with a kill at every step of it: the
// next start finishes it, and the new store holds every weighing SQLite can read of the damaged
// one once, with the identifier its upload goes under, exactly as many as the user is told.
TEST(DamagedDatabase, ATakeOverKilledAtAnyStepIsFinishedAtTheNextStartWithEachWeighingOnce)
{
    const char* steps[] = {"", "store-take-over-owed", "database-moved-before-its-logs", "store-set-aside",
                           "store-take-over-carried", "store-take-over-committed", "store-take-over-done"};
    const UnsentHome inFile = homeOfUnsentWeighings(true);
    const UnsentHome inLog = homeOfUnsentWeighings(false);
    const auto put = [](const QString& path, const QByteArray& bytes) { ASSERT_TRUE(TestFiles::write(path, bytes)); };
    const QString log = databasePath() + QStringLiteral("-wal");
    const struct {
        const char* name;
        std::function<void()> lay;
        bool allReadable;  // else: as many as the take-over uninterrupted keeps
        bool storeAtItsPath;
    } shapes[] = {
        {"an index page damaged", [&] { put(databasePath(), withPageGarbled(inFile.store, inFile.indexPage)); }, true, true},
        {"cut in half", [&] { put(databasePath(), inFile.store.left(inFile.store.size() / 2)); }, false, true},
        {"emptied, its log intact",
         [&] {
             put(databasePath(), {});
             put(log, inLog.log);
         },
         true, true},
        {"a folder in its place, its log intact",
         [&] {
             ASSERT_TRUE(QDir().mkpath(databasePath() + QStringLiteral("/inside")));
             put(log, inLog.log);
         },
         true, true},
        {"gone, its log intact", [&] { put(log, inLog.log); }, true, false},
    };
    for (const auto& shape : shapes) {
        QStringList uninterrupted;
        for (const char* step : steps) {
            SCOPED_TRACE(std::string(shape.name) + ", killed at " + (*step ? step : "no step"));
            if (!shape.storeAtItsPath && std::strcmp(step, "database-moved-before-its-logs") == 0)
                continue;
            reopenDatabase();
            removeStoreFiles();
            shape.lay();
            if (HasFatalFailure())
                return;

            if (*step) {
                openKilledAt(step);
                reopenDatabase();
            }
            QuenvarDB().createDataBase();

            const QStringList kept = weighingsWithIdentifiers();
            if (!*step)
                uninterrupted = kept;
            if (shape.allReadable) {
                ASSERT_EQ(kept.size(), kUnsent);
                for (int i = 0; i < kUnsent; i += 97)
                    EXPECT_EQ(kept.at(i), unsentDate(i) + u' ' + identifierOf(unsentDate(i)));
            } else {
                EXPECT_GT(uninterrupted.size(), 0);
                EXPECT_EQ(kept, uninterrupted);
            }
            // Each with its own identifier, once; a step on a page the damage took, without one.
            for (const QString& row : kept) {
                const QString date = row.section(u' ', 0, 1);
                if (shape.allReadable || row != date + u' ')
                    EXPECT_EQ(row, date + u' ' + identifierOf(date));
            }
            const QStringList serverIds = column("Data", "serverID");
            EXPECT_EQ(QSet<QString>(serverIds.begin(), serverIds.end()), QSet<QString>{"0"});
            // Killed once the take-over was done but before its alert was up: told at this start.
            EXPECT_EQ(store().takeOverToTell(), std::optional<int>(int(kept.size()))) << "what the user is told";
            EXPECT_EQ(integrity(), "ok");

            // Until the user has answered that alert, every start tells it again; the store
            // itself owes nothing more and changes nothing.
            reopenDatabase();
            QuenvarDB().createDataBase();
            EXPECT_EQ(store().keptAtTakeOver(), std::nullopt);
            EXPECT_EQ(store().takeOverToTell(), std::optional<int>(int(kept.size()))) << "not seen yet";
            EXPECT_EQ(weighingsWithIdentifiers(), kept);
            // Once he has, nothing is owed any more.
            QuenvarDBManager::takeOverTold(store().name());
            reopenDatabase();
            QuenvarDB().createDataBase();
            EXPECT_EQ(store().takeOverToTell(), std::nullopt);
            EXPECT_EQ(weighingsWithIdentifiers(), kept);
        }
    }
}

namespace {

// The home of 1,000 weighings never uploaded, all in the store's file, and its log (the commit
// that started it again) made one SQLite reads nothing of.
struct UnreadableLogHome {
    QByteArray store;
    QByteArray log;
};

std::vector<std::pair<const char*, UnreadableLogHome>> unreadableLogHomes()
{
    const UnsentHome home = homeOfUnsentWeighings(true);
    QByteArray otherOrder = home.log;
    otherOrder[3] = char(otherOrder.at(3) ^ 0x01);
    QByteArray garbled = home.log;
    garbled.replace(0, kLogHeader, QByteArray(kLogHeader, '\x5c'));
    return {{"its magic naming the other byte order", {home.store, otherOrder}},
            {"its header garbled", {home.store, garbled}}};
}

void layHome(const UnreadableLogHome& home)
{
    reopenDatabase();
    removeStoreFiles();
    EXPECT_TRUE(TestFiles::write(databasePath(), home.store));
    EXPECT_TRUE(TestFiles::write(databasePath() + QStringLiteral("-wal"), home.log));
}

// The files set aside beside the store, by name.
QStringList setAsideFiles()
{
    QStringList names = QDir(AppHome::documentsPath()).entryList({StoreSchema::databaseFileName + QStringLiteral(".unreadable*")},
                                                                 QDir::Files);
    names.sort();
    return names;
}

void expectEveryWeighingOnce(const QStringList& kept)
{
    ASSERT_EQ(kept.size(), kUnsent);
    for (int i = 0; i < kUnsent; i += 97)
        EXPECT_EQ(kept.at(i), unsentDate(i) + u' ' + identifierOf(unsentDate(i)));
    EXPECT_EQ(QSet<QString>(kept.begin(), kept.end()).size(), kUnsent);
}

} // namespace

// A log SQLite reads no commit of, crossed with a kill at every step of setting it aside and
// taking back what SQLite reads of it: the next start finishes. The log is kept whole, as it was;
// the store holds every weighing of its file once, with the identifier its upload goes under;
// the account stays; and until the user answers, every start tells him that nothing could be
// taken back from the log.
TEST(DamagedDatabase, AnUnreadableLogSetAsideKilledAtAnyStepIsFinishedAtTheNextStart)
{
    const char* steps[] = {"", "store-log-take-back-owed", "store-log-set-aside", "store-log-take-back-carried",
                           "store-log-take-back-committed", "store-log-take-back-done"};
    for (const auto& [shape, home] : unreadableLogHomes()) {
        for (const char* step : steps) {
            SCOPED_TRACE(std::string(shape) + ", killed at " + (*step ? step : "no step"));
            layHome(home);
            if (HasFatalFailure())
                return;
            if (*step) {
                openKilledAt(step);
                reopenDatabase();
            }
            // A start whose disk does not give the note of what is owed opens nothing: no second
            // log is noted over it, and the next start finishes the work.
            if (QFileInfo::exists(databasePath() + QStringLiteral(".unreadable-log"))) {
                FailingDisk disk = FailingDisk::readsOf(".unreadable-log", EIO);
                QuenvarDB().createDataBase();
                EXPECT_TRUE(store().unreadable()) << "opened without knowing what is owed";
                disk.heal();
                reopenDatabase();
            }

            QuenvarDB().createDataBase();

            const QStringList kept = weighingsWithIdentifiers();
            expectEveryWeighingOnce(kept);
            EXPECT_EQ(rowCount("User"), 1) << "still signed in";
            EXPECT_EQ(TestFiles::bytes(asidePath() + QStringLiteral("-wal")), home.log) << "kept as it was";
            const QStringList owingTheAlert{StoreSchema::databaseFileName + QStringLiteral(".unreadable-log-alert"),
                                            StoreSchema::databaseFileName + QStringLiteral(".unreadable-wal")};
            EXPECT_EQ(setAsideFiles(), owingTheAlert) << "nothing more owed but the alert";
            EXPECT_EQ(store().logTakeBackToTell(), std::optional<int>(0)) << "nothing taken back, and said so";
            EXPECT_EQ(integrity(), "ok");

            reopenDatabase();
            QuenvarDB().createDataBase();
            EXPECT_EQ(store().logTakeBackToTell(), std::optional<int>(0)) << "not seen yet";
            EXPECT_EQ(weighingsWithIdentifiers(), kept);
            QuenvarDBManager::logTakeBackTold(store().name());
            reopenDatabase();
            QuenvarDB().createDataBase();
            EXPECT_EQ(store().logTakeBackToTell(), std::nullopt);
            EXPECT_EQ(weighingsWithIdentifiers(), kept);
            EXPECT_EQ(setAsideFiles(), QStringList{StoreSchema::databaseFileName + QStringLiteral(".unreadable-wal")});
        }
    }
}

// A disk that fails at the start that finds the log: whatever step it fails, nothing is lost,
// the log is neither written over nor half moved, and the next start finishes what is owed.
TEST(DamagedDatabase, AnUnreadableLogMetByAFailingDiskIsSetAsideAtTheNextStart)
{
    const struct {
        const char* name;
        std::function<FailingDisk()> fail;
        bool opened;  // the store at that start
        bool doneThen = false;
    } failures[] = {
        // A read that fails once is tried again, and all is done at that start.
        {"one read of the store fails", [] { return FailingDisk::readsOf(".sqlite", EIO, 1); }, true, true},
        {"every read of the store fails", [] { return FailingDisk::readsOf(".sqlite", EIO); }, false},
        // SQLite takes the log for damage then; the store's own connection, given up for the run,
        // must not take in nor delete the log it saw only in part when it closes.
        {"every read of the log fails", [] { return FailingDisk::readsOf(".sqlite-wal", EIO); }, false},
        // Before the log is set aside: the store is not opened at all, as its first commit would
        // write over the log.
        {"the note of what is owed cannot be written", [] { return FailingDisk::writesTo(".unreadable-log", ENOSPC); }, false},
        {"the copy SQLite is asked on cannot be made", [] { return FailingDisk::writesTo("-logreading", ENOSPC); }, false},
        {"SQLite's index of a log cannot be written", [] { return FailingDisk::writesTo("-shm", EIO); }, false},
        // Once it is: the store goes on, and the take-back stays owed.
        {"the copy the take-back reads cannot be made", [] { return FailingDisk::writesTo(".unreadable-reading", ENOSPC); },
         true},
        {"the alert's note cannot be written", [] { return FailingDisk::writesTo(".unreadable-log-alert", ENOSPC); }, true},
    };
    const auto homes = unreadableLogHomes();
    const UnreadableLogHome& home = homes.front().second;
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        layHome(home);
        if (HasFatalFailure())
            return;
        {
            FailingDisk disk = failure.fail();
            QuenvarDB().createDataBase();
            EXPECT_EQ(store().unreadable(), !failure.opened);
            EXPECT_EQ(store().logTakeBackToTell(), failure.doneThen ? std::optional<int>(0) : std::nullopt)
                << "what was done to tell of";
            // A weighing of this run: kept where the store could be opened, and written over nothing.
            saveWeighing("2026-12-06 07:30:00", "0");
            disk.heal();
        }
        const QString log = databasePath() + QStringLiteral("-wal");
        EXPECT_TRUE(TestFiles::bytes(log) == home.log || TestFiles::bytes(asidePath() + QStringLiteral("-wal")) == home.log)
            << "the log is whole where it was or where it went";
        reopenDatabase();

        QuenvarDB().createDataBase();

        const QStringList rows = weighingsWithIdentifiers();
        QStringList ofTheFile = rows;
        if (failure.opened)
            EXPECT_EQ(ofTheFile.removeAll(QStringLiteral("2026-12-06 07:30:00 ")), 1) << "the weighing of that run";
        expectEveryWeighingOnce(ofTheFile);
        EXPECT_EQ(TestFiles::bytes(asidePath() + QStringLiteral("-wal")), home.log);
        EXPECT_EQ(store().logTakeBackToTell(), std::optional<int>(0));
        EXPECT_FALSE(QFileInfo::exists(databasePath() + QStringLiteral(".unreadable-log")));
        QuenvarDBManager::logTakeBackTold(store().name());
    }
}

// Another such log on another day is set aside too, under a name of its own: neither overwrites
// the other, and each start tells of its own.
TEST(DamagedDatabase, ASecondUnreadableLogIsSetAsideBesideTheFirst)
{
    const auto homes = unreadableLogHomes();
    layHome(homes.front().second);
    QuenvarDB().createDataBase();
    ASSERT_EQ(store().logTakeBackToTell(), std::optional<int>(0));
    QuenvarDBManager::logTakeBackTold(store().name());

    saveWeighing("2026-12-06 07:30:00", "0");
    DiskFlush::finish();
    ASSERT_TRUE(QuenvarDBManager::checkpointLogNow());
    saveWeighing("2026-12-07 07:30:00", "0");
    KilledFiles killed = filesNow();
    killed.log[3] = char(killed.log.at(3) ^ 0x01);
    reopenDatabase();
    ASSERT_TRUE(TestFiles::write(databasePath(), killed.store));
    ASSERT_TRUE(TestFiles::write(databasePath() + QStringLiteral("-wal"), killed.log));

    QuenvarDB().createDataBase();

    const QStringList aside = setAsideFiles();
    ASSERT_EQ(aside.size(), 3) << aside.join(u' ').toStdString();
    EXPECT_EQ(TestFiles::bytes(asidePath() + QStringLiteral("-wal")), homes.front().second.log) << "the first, untouched";
    QStringList others = aside;
    others.removeAll(StoreSchema::databaseFileName + QStringLiteral(".unreadable-wal"));
    others.removeAll(StoreSchema::databaseFileName + QStringLiteral(".unreadable-log-alert"));
    ASSERT_EQ(others.size(), 1);
    EXPECT_TRUE(others.first().endsWith(QStringLiteral("-wal")) && UnreadableFile::isAsideName(others.first()));
    EXPECT_EQ(TestFiles::bytes(AppHome::documentFilePath(others.first())), killed.log);
    EXPECT_EQ(store().logTakeBackToTell(), std::optional<int>(0));
    const QStringList dates = column("Data", "date");
    EXPECT_EQ(dates.count(QStringLiteral("2026-12-06 07:30:00")), 1) << "copied back into the file before";
    EXPECT_EQ(dates.count(QStringLiteral("2026-12-07 07:30:00")), 0) << "only in the log SQLite cannot read";
    EXPECT_EQ(dates.size(), kUnsent + 1);
}

// Another run of the app on the same home has the store open: the log is that run's own, in use
// (a log SQLite reads nothing of at that moment is one it is starting again). It is neither asked
// of nor set aside, and this start reads the store as that run left it.
TEST(DamagedDatabase, ALogAnotherRunHasOpenIsNeverSetAside)
{
    const UnsentHome home = homeOfUnsentWeighings(false);
    reopenDatabase();
    removeStoreFiles();
    ASSERT_TRUE(TestFiles::write(databasePath(), home.store) && TestFiles::write(databasePath() + QStringLiteral("-wal"), home.log));
    int opened[2];
    int release[2];
    ASSERT_EQ(::pipe(opened), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        SqliteDatabase run(databasePath());
        const bool read = run.open() && run.hasRow(QStringLiteral("SELECT 1 FROM Data"), {});
        const char said = read ? 'y' : 'n';
        (void)!::write(opened[1], &said, 1);
        char done = 0;
        (void)!::read(release[0], &done, 1);
        ::_exit(0);
    }
    ASSERT_GT(other, 0);
    char said = 0;
    ASSERT_EQ(::read(opened[0], &said, 1), 1);
    ASSERT_EQ(said, 'y') << "the other run reads the store";
    QByteArray startingAgain = home.log;
    startingAgain[3] = char(startingAgain.at(3) ^ 0x01);
    ASSERT_TRUE(TestFiles::write(databasePath() + QStringLiteral("-wal"), startingAgain));

    QuenvarDB().createDataBase();

    EXPECT_EQ(setAsideFiles(), QStringList());
    EXPECT_EQ(TestFiles::bytes(databasePath() + QStringLiteral("-wal")), startingAgain) << "where that run has it";
    EXPECT_EQ(store().logTakeBackToTell(), std::nullopt);
    EXPECT_FALSE(store().unreadable());
    (void)!::write(release[1], "x", 1);
    int status = 0;
    EXPECT_EQ(::waitpid(other, &status, 0), other);
    for (int fd : {opened[0], opened[1], release[0], release[1]})
        ::close(fd);
}

// A store of many pages with the short log a quit leaves (the commit that started it again), or
// the long one a kill leaves: SQLite reads every commit of it, so it stays where it is, the store
// opens as it was, and there is nothing to tell.
TEST(DamagedDatabase, ALargeStoreOpensWithTheLogAnEarlierRunLeft)
{
    for (const bool copiedBack : {true, false}) {
        SCOPED_TRACE(copiedBack ? "the log started again" : "every weighing in the log");
        const UnsentHome home = homeOfUnsentWeighings(copiedBack);
        if (copiedBack)
            ASSERT_GT(home.store.size(), 3 * 65536) << "far longer than a page and the one commit of a log started again";
        layHome({home.store, home.log});
        if (HasFatalFailure())
            return;

        QuenvarDB().createDataBase();

        EXPECT_FALSE(store().unreadable());
        expectEveryWeighingOnce(weighingsWithIdentifiers());
        EXPECT_EQ(setAsideFiles(), QStringList());
        EXPECT_EQ(store().logTakeBackToTell(), std::nullopt);
    }
}

// A log SQLite reads nothing of, started again in place, whose mark cannot be read now: whether
// its frames were all copied back cannot be told, so the store is not opened (its first commit
// would write over the log) and nothing is set aside. A start that can read the mark opens the
// store with every weighing, and tells of no loss.
TEST(DamagedDatabase, ALogStartedAgainWhoseMarkCannotBeReadNowWaitsForAStartThatCan)
{
    const KilledFiles killed = killedInCopyBackAt(logName(), 2);
    {
        FailingDisk disk = FailingDisk::opensOf(".log-copied-back", EIO);
        QuenvarDB().createDataBase();
        EXPECT_TRUE(store().unreadable());
        EXPECT_EQ(store().logTakeBackToTell(), std::nullopt);
        disk.heal();
    }
    EXPECT_EQ(TestFiles::bytes(databasePath() + QStringLiteral("-wal")), killed.log) << "the log where it was";
    EXPECT_EQ(setAsideFiles(), QStringList());
    reopenDatabase();

    QuenvarDB().createDataBase();

    EXPECT_FALSE(store().unreadable());
    EXPECT_EQ(column("Data", "date"), (QStringList{"2026-12-01 07:30:00", "2026-12-02 07:30:00", "2026-12-03 07:30:00",
                                                   "2026-12-04 07:30:00"}));
    EXPECT_EQ(store().logTakeBackToTell(), std::nullopt);
    EXPECT_EQ(setAsideFiles(), QStringList());
}
