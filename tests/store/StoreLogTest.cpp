// The store's write-ahead log read by hand: damage is told from what a killed app leaves (an
// unfinished last write, a log started over in front of older frames), and the commits a damaged
// log still holds soundly are read where SQLite would drop them.
#include "store/SqliteDatabase.h"
#include "store/StoreLog.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtEndian>

#include <functional>
#include <memory>

namespace {

constexpr int kPageSize = 4096;
constexpr int kFrameSize = 24 + kPageSize;

// A database whose changes stay in its log, as the app leaves one when it is killed: each row
// its own transaction, one page each, and the file with the log as they were then.
class LoggedDatabase
{
public:
    LoggedDatabase() : m_path(m_folder.filePath(QStringLiteral("store.sqlite"))), m_database(std::make_unique<SqliteDatabase>(m_path))
    {
        m_database->open();
        run("PRAGMA journal_mode=WAL");
        run("PRAGMA wal_autocheckpoint=0");
        run("PRAGMA synchronous=OFF");
        run("CREATE TABLE rows (id INTEGER PRIMARY KEY, value TEXT)");
    }

    void add(const QStringList& values)
    {
        for (const QString& value : values)
            m_database->executeUpdate(QStringLiteral("INSERT INTO rows (value) VALUES (?)"), {value});
    }
    // Everything so far goes into the file; the next commit starts the log over in front of the
    // frames it held.
    void checkpoint() { run("PRAGMA wal_checkpoint(PASSIVE)"); }

    QByteArray database() const { return TestFiles::bytes(m_path); }
    QByteArray log() const { return TestFiles::bytes(m_path + QStringLiteral("-wal")); }

private:
    void run(const char* sql) { m_database->executeQuery(QString::fromLatin1(sql)).next(); }

    QTemporaryDir m_folder;
    QString m_path;
    std::unique_ptr<SqliteDatabase> m_database;
};

// The rows a database file and its log beside it hold, as SQLite reads them.
QStringList rowsOf(const QByteArray& database, const QByteArray& log)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("copy.sqlite"));
    TestFiles::write(path, database);
    if (!log.isEmpty())
        TestFiles::write(path + QStringLiteral("-wal"), log);
    SqliteDatabase copy(path);
    QStringList rows;
    if (!copy.open())
        return rows;
    SqliteResultSet found = copy.executeQuery(QStringLiteral("SELECT value FROM rows ORDER BY id"));
    while (found.next())
        rows << found.stringForColumnIndex(0);
    return rows;
}

QByteArray flipped(QByteArray bytes, qsizetype at)
{
    bytes[at] = char(bytes.at(at) ^ 0x10);
    return bytes;
}

qsizetype frameAt(int index)
{
    return 32 + qsizetype(index) * kFrameSize;
}

struct LogCase {
    const char* name;
    std::function<QByteArray(const QByteArray&)> damage;
};

} // namespace

TEST(StoreLogTest, WhatAKilledAppLeavesIsNoDamage)
{
    LoggedDatabase store;
    store.add({"a", "b", "c", "d"});
    const QByteArray log = store.log();
    ASSERT_EQ((log.size() - 32) % kFrameSize, 0);
    ASSERT_GE((log.size() - 32) / kFrameSize, 5);
    const qsizetype last = frameAt(int((log.size() - 32) / kFrameSize) - 1);
    const LogCase cases[] = {
        {"every transaction whole", [](const QByteArray& bytes) { return bytes; }},
        {"no log", [](const QByteArray&) { return QByteArray(); }},
        {"the last frame cut short", [](const QByteArray& bytes) { return bytes.left(bytes.size() - 1000); }},
        {"the last frame's header written, its page not yet",
         [last](const QByteArray& bytes) { return bytes.left(last + 24) + QByteArray(kPageSize, '\0'); }},
        {"the last frame's page half written",
         [last](const QByteArray& bytes) {
             QByteArray torn = bytes;
             torn.replace(last + 24 + kPageSize / 2, kPageSize / 2, QByteArray(kPageSize / 2, '\x33'));
             return torn;
         }},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(StoreLog(c.damage(log)).isDamaged());
    }
}

TEST(StoreLogTest, ALogStartedOverInFrontOfOlderFramesIsNoDamageAndReadsAsSQLiteReadsIt)
{
    LoggedDatabase store;
    store.add({"a", "b", "c", "d", "e"});
    store.checkpoint();
    store.add({"f"});
    const QByteArray log = store.log();
    // The new generation's one frame, then the older generation's frames the file still holds.
    ASSERT_GT(log.size(), frameAt(3));

    EXPECT_FALSE(StoreLog(log).isDamaged());
    QByteArray applied = store.database();
    ASSERT_TRUE(StoreLog(log).applyTo(applied));
    EXPECT_EQ(rowsOf(applied, {}), rowsOf(store.database(), log));
    EXPECT_EQ(rowsOf(applied, {}), (QStringList{"a", "b", "c", "d", "e", "f"}));
}

TEST(StoreLogTest, DamageThatDropsCommitsIsFoundAndTheCommitsStillSoundAreRead)
{
    LoggedDatabase store;
    store.add({"a", "b"});
    store.checkpoint();
    store.add({"c", "d", "e"});
    const QByteArray database = store.database();
    const QByteArray log = store.log();
    ASSERT_EQ(rowsOf(database, {}), (QStringList{"a", "b"}));
    ASSERT_EQ(rowsOf(database, log), (QStringList{"a", "b", "c", "d", "e"}));

    const struct {
        const char* name;
        std::function<QByteArray(const QByteArray&)> damage;
        QStringList sqliteReads;  // from the file and the damaged log
        QStringList read;         // with the log applied by hand
    } cases[] = {
        {"its header garbled",
         [](const QByteArray& bytes) { return QByteArray(32, '\x5c') + bytes.mid(32); },
         {"a", "b"},
         {"a", "b", "c", "d", "e"}},
        {"a bit of the header flipped", [](const QByteArray& bytes) { return flipped(bytes, 17); }, {"a", "b"},
         {"a", "b", "c", "d", "e"}},
        {"a bit of the first frame's page flipped", [](const QByteArray& bytes) { return flipped(bytes, frameAt(0) + 24 + 2000); },
         {"a", "b"},
         {"a", "b", "c", "d", "e"}},
        {"a bit of the second frame's salt flipped", [](const QByteArray& bytes) { return flipped(bytes, frameAt(1) + 9); },
         {"a", "b", "c"},
         {"a", "b", "c", "d", "e"}},
        {"the first frame's stored checksum garbled",
         [](const QByteArray& bytes) {
             QByteArray garbled = bytes;
             garbled.replace(frameAt(0) + 16, 8, QByteArray(8, '\x7f'));
             return garbled;
         },
         {"a", "b"},
         {"a", "b", "c", "d", "e"}},
        // Nothing of the log can be read: what the file itself holds stays.
        {"garbage all through", [](const QByteArray& bytes) { return QByteArray(bytes.size(), '\xa7'); }, {"a", "b"},
         {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray damaged = c.damage(log);
        EXPECT_TRUE(StoreLog(damaged).isDamaged());
        EXPECT_EQ(rowsOf(database, damaged), c.sqliteReads) << "what SQLite alone would keep";
        QByteArray applied = database;
        StoreLog(damaged).applyTo(applied);
        EXPECT_EQ(rowsOf(applied, {}), c.read);
    }
}

// A database never written back into its file: its header page and its table are in the log
// alone, the header page in the log's first frame, whose check starts from the log's header.
TEST(StoreLogTest, AGarbledHeaderLeavesEvenTheFirstFrameReadable)
{
    LoggedDatabase store;
    store.add({"a", "b"});
    const QByteArray database = store.database();
    QByteArray log = store.log();
    ASSERT_EQ(qFromBigEndian<quint32>(log.constData() + frameAt(0)), 1u) << "the header page first";
    ASSERT_EQ(rowsOf(database, log), (QStringList{"a", "b"}));
    const struct {
        const char* name;
        QByteArray log;
        QStringList read;
    } cases[] = {
        {"the header garbled", QByteArray(32, '\x5c') + log.mid(32), {"a", "b"}},
        {"the header garbled and the first frame's page too",
         QByteArray(32, '\x5c') + log.mid(32).replace(24 + 600, 8, "garbage!"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(StoreLog(c.log).isDamaged());
        EXPECT_TRUE(rowsOf(database, c.log).isEmpty()) << "SQLite alone reads no table";
        QByteArray applied = database;
        StoreLog(c.log).applyTo(applied);
        EXPECT_EQ(rowsOf(applied, {}), c.read);
    }
}

TEST(StoreLogTest, TheDatabaseIsSizedAsItsLastSoundCommitLeftIt)
{
    LoggedDatabase store;
    store.add({"a"});
    store.checkpoint();
    // Enough rows to need pages the file never held, and a header (page 1) that counts them: all
    // of it in the log alone.
    QStringList many;
    for (int i = 0; i < 400; ++i)
        many << QStringLiteral("row %1 ").arg(i).repeated(4);
    store.add(many);
    store.add({"last"});
    const QByteArray database = store.database();
    ASSERT_LT(database.size(), 4 * kPageSize);
    QByteArray log = store.log();
    int headerFrame = -1;
    for (int i = 0; frameAt(i + 1) <= log.size(); ++i)
        if (qFromBigEndian<quint32>(log.constData() + frameAt(i)) == 1)
            headerFrame = i;
    ASSERT_GE(headerFrame, 0);
    // The newest header's frame damaged where no reader looks: the header of an earlier commit
    // counts fewer pages, and the header itself must say how many the last commit left.
    log = flipped(log, frameAt(headerFrame) + 24 + 3000);
    ASSERT_TRUE(StoreLog(log).isDamaged());

    QByteArray applied = database;
    ASSERT_TRUE(StoreLog(log).applyTo(applied));
    const quint32 pages = qFromBigEndian<quint32>(applied.constData() + 28);
    EXPECT_GT(pages, 2u);
    EXPECT_EQ(applied.size(), qsizetype(pages) * kPageSize);
    const QStringList rows = rowsOf(applied, {});
    EXPECT_EQ(rows.size(), 402);
    EXPECT_EQ(rows.value(401), QStringLiteral("last"));
    EXPECT_FALSE(StoreLog(QByteArray(31, '\x01')).applyTo(applied)) << "no frame, no commit";
}
