// The main database as the app finds it when it opens it: what SQLite reads of the store and its
// log is the store, kept in place, and a commit once kept by SQLite's checkpoint survives any
// damage of the log; a store SQLite finds damaged is set aside with what it held, a new one in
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
#include "store/StoreDurability.h"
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

#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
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

// What the store committed, kept as a weighing's save keeps it: SQLite copies its log back into
// the file, each flushed, here on this thread.
void keepNow() { EXPECT_TRUE(StoreDurability::keepCommitsNow()); }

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
    keepNow();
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

// Three weighings saved into the log (the second one uploaded), then the app killed in their
// keeping, SQLite's copy of the log back into the file, as it begins its `nth` wait for the file
// named `name`: the copy flushes the log, then the file.
KilledFiles killedInCopyBackAt(const QString& name, int nth)
{
    return killedIn([&name, nth] {
        saveWeighing("2026-12-02 07:30:00", "0");
        saveWeighing("2026-12-03 07:30:00", "41");
        saveWeighing("2026-12-04 07:30:00", "0");
        const FilesAtWait kill(name, nth);
        keepNow();
        EXPECT_TRUE(kill.files()) << "no such wait in the copy";
        return kill.files().value_or(filesNow());
    });
}

// The three weighings kept, then the app killed in the next commit, as SQLite starts its log
// again over the frames all copied back: in the flush of the log's new header.
KilledFiles killedInTheNewHeadersFlush()
{
    return killedIn([] {
        saveWeighing("2026-12-02 07:30:00", "0");
        saveWeighing("2026-12-03 07:30:00", "41");
        saveWeighing("2026-12-04 07:30:00", "0");
        keepNow();
        const FilesAtWait kill(logName(), 1);
        saveWeighing("2026-12-05 07:30:00", "0");
        EXPECT_TRUE(kill.files()) << "the commit did not start the log again";
        return kill.files().value_or(filesNow());
    });
}

// Killed so, then the next run killed in the flush of the header its first weighing writes again.
KilledFiles killedInTheNewHeadersFlushTwice()
{
    killedInTheNewHeadersFlush();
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
    EXPECT_EQ(commitsIn(killed.log).size(), 3) << "a commit a weighing";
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
    EXPECT_FALSE(QFileInfo::exists(asidePath()));
    EXPECT_FALSE(QFileInfo::exists(asidePath() + QStringLiteral("-wal")));
}

// SQLite reads a log up to its first frame that fails its check and drops the rest: the store it
// reads is one that existed, and it is kept in place with its account, never set aside for a
// damaged or torn log, and nobody is told of a loss: what SQLite does not read was never
// committed in its terms. A log it reads nothing of (its header garbled or naming the other byte
// order of its checksums, garbage, its first commit damaged) leaves the store as its file holds
// it, and the next commit writes over it. What a keeping put in the file stays whatever becomes
// of the log: killed in the copy back at each of its waits, or in the flush of the header that
// starts the log again in place, or that header torn by a power cut.
TEST(DamagedDatabase, WhatSQLiteReadsOfADamagedLogIsTheStoreKeptInPlace)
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
    const struct {
        const char* name;
        std::function<void(QByteArray&)> apply;
        QStringList kept;
        std::function<KilledFiles()> killed = killedWithCommitsInTheLog;
    } damages[] = {
        {"its header garbled", garbleHeader, fileOnly},
        {"garbage all through", [](QByteArray& log) { log.fill('\xa7'); }, fileOnly},
        {"cut inside its header", [](QByteArray& log) { log.truncate(kLogHeader - 5); }, fileOnly},
        {"the byte-order bit of its magic flipped", flipOrder, fileOnly},
        {"the byte-order bit of its magic flipped, and a bit of its second weighing's commit",
         [&](QByteArray& log) {
             flipOrder(log);
             flipBitOfFrame(log, commitsIn(log).at(1).first);
         },
         fileOnly},
        {"only its header", [](QByteArray& log) { log.truncate(kLogHeader); }, fileOnly},
        {"its header and its first frame's header", [](QByteArray& log) { log.truncate(kLogHeader + kFrameHeader); },
         fileOnly},
        {"its header and its first frame but for its last byte", [](QByteArray& log) { log.truncate(frameAt(log, 1) - 1); },
         fileOnly},
        {"its header and its first commit, whole",
         [](QByteArray& log) { log.truncate(frameAt(log, commitsIn(log).first().second + 1)); },
         {"2026-12-01 07:30:00", "2026-12-02 07:30:00"}},
        {"a bit of the first weighing's commit flipped", flipInCommit(0), fileOnly},
        {"a bit of the second weighing's commit flipped", flipInCommit(1), {"2026-12-01 07:30:00", "2026-12-02 07:30:00"}},
        {"a bit of its last commit flipped", flipInCommit(2),
         {"2026-12-01 07:30:00", "2026-12-02 07:30:00", "2026-12-03 07:30:00"}},
        {"cut in its last frame", [](QByteArray& log) { log.truncate(frameAt(log, commitsIn(log).last().second) + 100); },
         {"2026-12-01 07:30:00", "2026-12-02 07:30:00", "2026-12-03 07:30:00"}},
        {"intact", asItWas, everyWeighing},
        // The keeping's copy back into the file killed at each of its waits for the disk.
        {"intact, the copy back killed in its flush of the log", asItWas, everyWeighing,
         [] { return killedInCopyBackAt(logName(), 1); }},
        {"intact, the copy back killed in its flush of the file", asItWas, everyWeighing,
         [] { return killedInCopyBackAt(StoreSchema::databaseFileName, 1); }},
        {"its header garbled, the copy back killed in its flush of the file", garbleHeader, everyWeighing,
         [] { return killedInCopyBackAt(StoreSchema::databaseFileName, 1); }},
        {"started again in place, killed in the flush of its new header", asItWas, everyWeighing,
         killedInTheNewHeadersFlush},
        {"started again in place, its new header torn in that flush by a power cut", garbleHeader, everyWeighing,
         killedInTheNewHeadersFlush},
        {"started again in place and killed so, then the next run killed in the flush of the header its first "
         "weighing writes again",
         asItWas, everyWeighing, killedInTheNewHeadersFlushTwice},
        {"started again in place, a weighing saved into it, then its header garbled", garbleHeader, everyWeighing,
         [] {
             return killedAfter([] {
                 saveWeighing("2026-12-02 07:30:00", "0");
                 saveWeighing("2026-12-03 07:30:00", "41");
                 saveWeighing("2026-12-04 07:30:00", "0");
                 keepNow();
                 saveWeighing("2026-12-05 07:30:00", "0");
             });
         }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        const KilledFiles killed = damage.killed();
        if (HasFatalFailure())
            return;
        QByteArray log = killed.log;
        damage.apply(log);
        ASSERT_TRUE(TestFiles::write(databasePath() + QStringLiteral("-wal"), log));

        QuenvarDB().createDataBase();

        EXPECT_FALSE(QFileInfo::exists(asidePath()));
        EXPECT_FALSE(QFileInfo::exists(asidePath() + QStringLiteral("-wal")));
        EXPECT_FALSE(store().unreadable());
        EXPECT_EQ(store().keptAtTakeOver(), std::nullopt);
        EXPECT_EQ(store().takeOverToTell(), std::nullopt) << "nothing to tell";
        EXPECT_EQ(rowCount("User"), 1) << "still signed in";
        EXPECT_EQ(column("Data", "date"), damage.kept);
        EXPECT_EQ(column("Data", "userid"), QStringList(damage.kept.size(), QStringLiteral("1"))) << "each its person's";
        EXPECT_EQ(integrity(), "ok");

        // The store goes on in a log of its own.
        saveWeighing("2026-12-06 07:30:00", "0");
        reopenDatabase();
        QuenvarDB().createDataBase();
        EXPECT_EQ(column("Data", "date"), QStringList(damage.kept) << QStringLiteral("2026-12-06 07:30:00"));
        EXPECT_EQ(integrity(), "ok");
    }
}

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
    ASSERT_EQ(commits.size(), 1) << "the weighings' commit";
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
    if (copiedBack)
        keepNow();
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

void layHome(const UnsentHome& home, const QByteArray& log)
{
    reopenDatabase();
    removeStoreFiles();
    EXPECT_TRUE(TestFiles::write(databasePath(), home.store));
    EXPECT_TRUE(TestFiles::write(databasePath() + QStringLiteral("-wal"), log));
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

// A home of 1,000 weighings kept in the store's file, its log (the frames copied back) then made
// one SQLite reads nothing of: the store opens as its file holds it, every weighing once with
// the identifier its upload goes under, the account kept, nothing set aside, nothing to tell.
TEST(DamagedDatabase, ALogSQLiteReadsNothingOfLeavesEveryWeighingTheFileHolds)
{
    const UnsentHome home = homeOfUnsentWeighings(true);
    QByteArray otherOrder = home.log;
    otherOrder[3] = char(otherOrder.at(3) ^ 0x01);
    QByteArray garbled = home.log;
    garbled.replace(0, kLogHeader, QByteArray(kLogHeader, '\x5c'));
    for (const auto& [shape, log] : {std::pair{"its magic naming the other byte order", otherOrder},
                                     std::pair{"its header garbled", garbled}}) {
        SCOPED_TRACE(shape);
        layHome(home, log);
        if (HasFatalFailure())
            return;

        QuenvarDB().createDataBase();

        expectEveryWeighingOnce(weighingsWithIdentifiers());
        EXPECT_FALSE(store().unreadable());
        EXPECT_EQ(rowCount("User"), 1) << "still signed in";
        EXPECT_EQ(setAsideFiles(), QStringList());
        EXPECT_EQ(store().takeOverToTell(), std::nullopt);
        EXPECT_EQ(integrity(), "ok");
    }
}

// A disk that fails at the start, with every weighing still in the store's log: whatever read
// fails, nothing is set aside nor taken for damage, the log is neither written over nor taken in
// by a connection that saw it only in part, and the next start reads every weighing.
TEST(DamagedDatabase, AStoreMetByAFailingDiskAtItsStartKeepsItsLog)
{
    const struct {
        const char* name;
        std::function<FailingDisk()> fail;
        bool opened;  // the store at that start
    } failures[] = {
        // A read that fails once is tried again, and the store opens at that start.
        {"one read of the store fails", [] { return FailingDisk::readsOf(".sqlite", EIO, 1); }, true},
        {"every read of the store fails", [] { return FailingDisk::readsOf(".sqlite", EIO); }, false},
        // SQLite takes the log for damage then; the store's own connection, given up for the run,
        // must not take in nor delete the log it saw only in part when it closes.
        {"every read of the log fails", [] { return FailingDisk::readsOf(".sqlite-wal", EIO); }, false},
        {"SQLite's index of the log cannot be written", [] { return FailingDisk::writesTo("-shm", EIO); }, false},
    };
    const UnsentHome home = homeOfUnsentWeighings(false);
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        layHome(home, home.log);
        if (HasFatalFailure())
            return;
        {
            FailingDisk disk = failure.fail();
            QuenvarDB().createDataBase();
            EXPECT_EQ(store().unreadable(), !failure.opened);
            EXPECT_EQ(store().takeOverToTell(), std::nullopt);
            // A weighing of this run: kept where the store could be opened, and written over nothing.
            saveWeighing("2026-12-06 07:30:00", "0");
            disk.heal();
        }
        if (!failure.opened)
            EXPECT_EQ(TestFiles::bytes(databasePath() + QStringLiteral("-wal")), home.log) << "the log as it was";
        EXPECT_EQ(setAsideFiles(), QStringList());
        reopenDatabase();

        QuenvarDB().createDataBase();

        EXPECT_FALSE(store().unreadable());
        QStringList rows = weighingsWithIdentifiers();
        if (failure.opened)
            EXPECT_EQ(rows.removeAll(QStringLiteral("2026-12-06 07:30:00 ")), 1) << "the weighing of that run";
        expectEveryWeighingOnce(rows);
        EXPECT_EQ(setAsideFiles(), QStringList());
    }
}

// A store of many pages with every weighing copied back into its file, or all of them in the long
// log a kill leaves: SQLite reads every commit, so the log stays where it is, the store opens as
// it was, and there is nothing to tell.
TEST(DamagedDatabase, ALargeStoreOpensWithTheLogAnEarlierRunLeft)
{
    for (const bool copiedBack : {true, false}) {
        SCOPED_TRACE(copiedBack ? "copied back" : "every weighing in the log");
        const UnsentHome home = homeOfUnsentWeighings(copiedBack);
        if (copiedBack)
            ASSERT_GT(home.store.size(), 3 * 65536) << "far longer than a page";
        layHome(home, home.log);
        if (HasFatalFailure())
            return;

        QuenvarDB().createDataBase();

        EXPECT_FALSE(store().unreadable());
        expectEveryWeighingOnce(weighingsWithIdentifiers());
        EXPECT_EQ(setAsideFiles(), QStringList());
        EXPECT_EQ(store().takeOverToTell(), std::nullopt);
    }
}
