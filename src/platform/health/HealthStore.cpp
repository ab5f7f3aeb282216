#include "platform/health/HealthStore.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/SqliteVerdict.h"
#include "platform/foundation/UnreadableFile.h"

#include <sqlite3.h>

#include <QSemaphore>
#include <QThreadPool>
#include <QUrl>
#include <QVariant>

#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <unordered_map>

namespace {

std::atomic<bool>& available()
{
    static std::atomic<bool> a{true};
    return a;
}

// The store's own queue: every call's work runs there, one after another, in call order.
QThreadPool* storeQueue()
{
    static QThreadPool* queue = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(1);
        pool->setExpiryTimeout(-1);
        return pool;
    }();
    return queue;
}

std::atomic<bool>& queueUsed()
{
    static std::atomic<bool> used{false};
    return used;
}

void onStoreQueue(std::function<void()> work)
{
    queueUsed() = true;
    storeQueue()->start(std::move(work));
}

// The grants a file records as its user version (SQLite keeps it in the header): a bit for each
// kind shared, and 16 bits up one for each kind read. The grant's own commit sets it, so the
// file in place (its log written back at the quit) tells a later run's request that it has
// nothing to write, without the store's connection or thread.
quint32 grantBit(HealthQuantityType type, bool read) { return 1u << (int(type) + (read ? 16 : 0)); }

quint32 grantBits(const QList<HealthQuantityType>& share, const QList<HealthQuantityType>& read)
{
    quint32 bits = 0;
    for (HealthQuantityType type : share)
        bits |= grantBit(type, false);
    for (HealthQuantityType type : read)
        bits |= grantBit(type, true);
    return bits;
}

// The grants the file in place records (its user version), read through SQLite as an unchanging
// file: no lock, no log looked at or made, nothing written, and no thread. None when the file is
// absent, unreadable or no store; the store's queue then finds out and answers as it does. A grant
// still only in a killed run's log reads as none here, and the queue grants it again.
quint32 grantsInHeader(const QString& path)
{
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + "?immutable=1";
    sqlite3* db = nullptr;
    quint32 version = 0;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            version = quint32(sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return version;
}

// Requests the file already held. The store keeps them until its queue has other work, and asks
// them again first then: a file damaged since, set aside and made anew, gets its grants back.
// The file's close lets them go. Used on the main thread alone.
struct HeldGrant {
    QString path;
    QList<HealthQuantityType> share;
    QList<HealthQuantityType> read;
};

QList<HeldGrant>& heldGrants()
{
    static QList<HeldGrant> held;
    return held;
}

// One held request a file, however often the grant is asked again.
void holdGrant(const HeldGrant& request)
{
    for (HeldGrant& held : heldGrants()) {
        if (held.path != request.path)
            continue;
        for (HealthQuantityType type : request.share)
            if (!held.share.contains(type))
                held.share.append(type);
        for (HealthQuantityType type : request.read)
            if (!held.read.contains(type))
                held.read.append(type);
        return;
    }
    heldGrants().append(request);
}

// UTC with milliseconds: the text order is the time order.
QString dateText(const QDateTime& date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

QDateTime dateFromText(const QString& text)
{
    return QDateTime::fromString(text, Qt::ISODateWithMs).toLocalTime();
}

// One open connection to the store's file, with the schema in place.
class Connection
{
public:
    // `writeAhead`: the connection that writes, its commits to a write-ahead log (set before the
    // schema, so a new file's schema is one commit into the log).
    explicit Connection(const QString& path, bool writeAhead = false)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_close(m_db);
            m_db = nullptr;
            return;
        }
        // The store's queue writes while the main thread may read.
        sqlite3_busy_timeout(m_db, 5000);
        if (writeAhead)
            useWriteAheadLog();
        exec("BEGIN");
        exec("CREATE TABLE IF NOT EXISTS samples (uuid TEXT PRIMARY KEY, type TEXT NOT NULL, value REAL NOT NULL,"
             " unit TEXT NOT NULL, start_date TEXT NOT NULL, end_date TEXT NOT NULL, source TEXT NOT NULL)");
        exec("CREATE TABLE IF NOT EXISTS authorization (type TEXT PRIMARY KEY, share INTEGER NOT NULL,"
             " read INTEGER NOT NULL)");
        // A day's sample is looked for among the samples of its kind ending that day.
        exec("CREATE INDEX IF NOT EXISTS samples_by_type_and_end ON samples (type, end_date)");
        exec("COMMIT");
    }
    ~Connection()
    {
        for (const auto& statement : m_statements)
            sqlite3_finalize(statement.second);
        sqlite3_close(m_db);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    QString error() const { return m_error; }

    // The file is no database, or a page of it is damaged: no write to it can be trusted.
    bool isDamaged() { return m_db && SqliteVerdict::of(m_db) == SqliteVerdict::Reading::Damaged; }

    // Runs a statement with its values bound in order; the rows go to `row`.
    bool run(const char* sql, const QVariantList& values, const std::function<void(sqlite3_stmt*)>& row = nullptr)
    {
        if (!m_db)
            return false;
        sqlite3_stmt*& kept = m_statements[sql];
        if (!kept && sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &kept, nullptr) != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return false;
        }
        sqlite3_stmt* const statement = kept;
        // Ready for its next run, its values let go, however this one ends.
        const std::unique_ptr<sqlite3_stmt, void (*)(sqlite3_stmt*)> reset(statement, [](sqlite3_stmt* used) {
            sqlite3_reset(used);
            sqlite3_clear_bindings(used);
        });
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values.at(i);
            if (v.typeId() == QMetaType::Double) {
                sqlite3_bind_double(statement, i + 1, v.toDouble());
            } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
                sqlite3_bind_int64(statement, i + 1, v.toLongLong());
            } else {
                const QByteArray text = v.toString().toUtf8();
                sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            if (row)
                row(statement);
        }
        if (rc != SQLITE_DONE) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return false;
        }
        return true;
    }

    int changes() const { return m_db ? sqlite3_changes(m_db) : 0; }

    quint32 userVersion()
    {
        quint32 version = 0;
        run("PRAGMA user_version", {}, [&version](sqlite3_stmt* row) { version = quint32(sqlite3_column_int64(row, 0)); });
        return version;
    }
    bool setUserVersion(quint32 version)
    {
        // A pragma takes no bound value; the number is formatted into its text.
        const QByteArray sql = "PRAGMA user_version = " + QByteArray::number(qint32(version));
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        m_error = QString::fromUtf8(message);
        sqlite3_free(message);
        return false;
    }

    // Runs `work` in one transaction, committed when it answers true, else rolled back.
    bool inTransaction(const std::function<bool()>& work)
    {
        if (!run("BEGIN IMMEDIATE", {}))
            return false;
        if (work() && run("COMMIT", {}))
            return true;
        const QString failure = m_error;
        if (!sqlite3_get_autocommit(m_db))
            run("ROLLBACK", {});
        m_error = failure;
        return false;
    }

private:
    void exec(const char* sql) { run(sql, {}); }

    // Commits go to a write-ahead log, each waiting for the disk: a measurement's save marks its
    // health step done once the samples are written, and after a power loss the mark must not
    // be there without them. One wait a commit, where a rollback journal waits four times.
    void useWriteAheadLog()
    {
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        // Kept open for the app's life: a few samples a weighing need no more than a few pages.
        exec("PRAGMA cache_size=-64");
    }

    sqlite3* m_db = nullptr;
    QString m_error;
    // Prepared once a connection, by the text's address: every statement is a literal.
    std::unordered_map<const char*, sqlite3_stmt*> m_statements;
};

QString columnText(sqlite3_stmt* statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
}

HealthQuantitySample sampleFromRow(sqlite3_stmt* statement)
{
    HealthQuantitySample sample;
    sample.uuid = columnText(statement, 0);
    HealthQuantitySample::typeFromIdentifier(columnText(statement, 1), &sample.type);
    sample.value = sqlite3_column_double(statement, 2);
    sample.unit = columnText(statement, 3);
    sample.startDate = dateFromText(columnText(statement, 4));
    sample.endDate = dateFromText(columnText(statement, 5));
    sample.source = columnText(statement, 6);
    return sample;
}

void deliver(const HealthStore::Completion& completion, bool success, const QString& error)
{
    if (completion)
        MainQueue::post([completion, success, error] { completion(success, error); });
}

// The queue's connection, kept open from call to call. Opened again when the calls name another
// file, or the file at the path is no longer the one it opened (a home removed and made anew).
class KeptConnection
{
public:
    Connection& to(const QString& path)
    {
        const FileIdentity now = identityOf(path);
        if (!m_connection || !m_connection->isOpen() || path != m_path || !(now == m_identity)) {
            m_connection.reset();
            m_connection = std::make_unique<Connection>(path, true);
            // As the main store: a damaged file is kept aside for a look, and the samples from
            // now on go into a new one instead of failing one after another.
            if (m_connection->isDamaged()) {
                m_connection.reset();
                UnreadableFile::moveDatabaseAside(path);
                m_connection = std::make_unique<Connection>(path, true);
            }
            m_path = path;
            m_identity = identityOf(path);
        }
        return *m_connection;
    }
    void close() { m_connection.reset(); }

private:
    struct FileIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    };
    static FileIdentity identityOf(const QString& path)
    {
        struct stat info {};
        if (::stat(path.toUtf8().constData(), &info) != 0)
            return {};
        return {info.st_dev, info.st_ino};
    }

    std::unique_ptr<Connection> m_connection;
    QString m_path;
    FileIdentity m_identity;
};

// Only ever used on the store's queue.
KeptConnection& keptConnection()
{
    static KeptConnection kept;
    return kept;
}

} // namespace

HealthStore::HealthStore(const QString& path) : m_path(path) {}

bool HealthStore::isHealthDataAvailable() { return available(); }
void HealthStore::setHealthDataAvailable(bool isAvailable) { available() = isAvailable; }
QString HealthStore::fileName() { return QStringLiteral("healthStore.sqlite"); }

void HealthStore::finishQueuedWork()
{
    if (!queueUsed())
        return;
    // The queue runs its work in order: once this runs, all before it has. The queue's thread is
    // not waited for as well (it holds nothing then), which would cost the caller two more
    // hand-overs between the threads.
    QSemaphore done;
    onStoreQueue([&done] { done.release(); });
    done.acquire();
}

void HealthStore::closeFile()
{
    startClosingFile();
    finishQueuedWork();
    // Nothing is queued and no connection is open until the next call.
    queueUsed() = false;
}

void HealthStore::startClosingFile()
{
    // Only the queue opens the file: a quit before any work was queued (one at the first window,
    // or a later start that only asked for its grant) has nothing to close and starts no thread
    // for it. The grants held back are the file's already.
    heldGrants().clear();
    if (queueUsed())
        onStoreQueue([] { keptConnection().close(); });
}

QString HealthStore::path() const
{
    return m_path.isEmpty() ? AppHome::filePath(fileName()) : m_path;
}

namespace {

// The grants the authorization table holds, as the header records them.
quint32 grantsIn(Connection& db)
{
    quint32 bits = 0;
    db.run("SELECT type, share, read FROM authorization", {}, [&bits](sqlite3_stmt* row) {
        HealthQuantityType type;
        if (!HealthQuantitySample::typeFromIdentifier(columnText(row, 0), &type))
            return;
        if (sqlite3_column_int(row, 1) != 0)
            bits |= grantBit(type, false);
        if (sqlite3_column_int(row, 2) != 0)
            bits |= grantBit(type, true);
    });
    return bits;
}

// A grant is kept; a later request never takes one back. A grant the file holds writes nothing.
bool grant(Connection& db, const QList<HealthQuantityType>& share, const QList<HealthQuantityType>& read)
{
    return db.isOpen() && db.inTransaction([&db, &share, &read] {
        bool granted = true;
        for (HealthQuantityType type : share)
            granted = granted && db.run("INSERT INTO authorization (type, share, read) VALUES (?, 1, 0)"
                                        " ON CONFLICT(type) DO UPDATE SET share = 1 WHERE share = 0",
                                        {HealthQuantitySample::identifier(type)});
        for (HealthQuantityType type : read)
            granted = granted && db.run("INSERT INTO authorization (type, share, read) VALUES (?, 0, 1)"
                                        " ON CONFLICT(type) DO UPDATE SET read = 1 WHERE read = 0",
                                        {HealthQuantitySample::identifier(type)});
        if (!granted)
            return false;
        const quint32 bits = grantsIn(db);
        return bits == db.userVersion() || db.setUserVersion(bits);
    });
}

// Every call's work goes behind the grants held back, in call order.
void queueWork(std::function<void()> work)
{
    for (HeldGrant& held : heldGrants())
        onStoreQueue([held = std::move(held)] { grant(keptConnection().to(held.path), held.share, held.read); });
    heldGrants().clear();
    onStoreQueue(std::move(work));
}

} // namespace

void HealthStore::requestAuthorizationToShareTypes(const QList<HealthQuantityType>& share,
                                                   const QList<HealthQuantityType>& read, Completion completion)
{
    const QString file = path();
    const quint32 asked = grantBits(share, read);
    // Only while the queue holds no connection and has nothing to do: the look closes a
    // descriptor of the file, and a close drops every lock this process holds on it, the queue's
    // connection's too. Then no answer can be owed before this one either.
    if (!queueUsed() && (grantsInHeader(file) & asked) == asked) {
        // A later start: the grant is the file's already, and a start with nothing else for the
        // store opens nothing and starts no thread for it.
        holdGrant({file, share, read});
        deliver(completion, true, QString());
        return;
    }
    queueWork([file, share, read, completion] {
        Connection& db = keptConnection().to(file);
        const bool ok = grant(db, share, read);
        deliver(completion, ok, ok ? QString() : db.error());
    });
}

namespace {

bool sharedIn(Connection& db, HealthQuantityType type)
{
    bool shared = false;
    db.run("SELECT share FROM authorization WHERE type = ?", {HealthQuantitySample::identifier(type)},
           [&shared](sqlite3_stmt* row) { shared = sqlite3_column_int(row, 0) != 0; });
    return shared;
}

QList<HealthQuantitySample> samplesIn(Connection& db, HealthQuantityType type,
                                      const std::optional<HealthStore::DateWindow>& window)
{
    QList<HealthQuantitySample> samples;
    auto collect = [&samples](sqlite3_stmt* row) { samples.append(sampleFromRow(row)); };
    const QString identifier = HealthQuantitySample::identifier(type);
    if (window) {
        // A sample ends no earlier than it starts: the end bounds the index's range on both sides.
        const QString start = dateText(window->start);
        db.run("SELECT uuid, type, value, unit, start_date, end_date, source FROM samples WHERE type = ?"
               " AND end_date BETWEEN ? AND ? AND start_date >= ? ORDER BY end_date DESC",
               {identifier, start, dateText(window->end), start}, collect);
    } else {
        db.run("SELECT uuid, type, value, unit, start_date, end_date, source FROM samples WHERE type = ?"
               " ORDER BY end_date DESC",
               {identifier}, collect);
    }
    return samples;
}

// Why the sample may not be written, empty when it may.
QString refusalOf(Connection& db, const HealthQuantitySample& sample)
{
    if (!sharedIn(db, sample.type))
        return QStringLiteral("Not authorized to share %1").arg(HealthQuantitySample::identifier(sample.type));
    if (sample.uuid.isEmpty() || !sample.startDate.isValid() || !sample.endDate.isValid()
        || sample.endDate < sample.startDate)
        return QStringLiteral("The sample has no identity or no valid time span");
    return {};
}

bool removeOwnOfTheSpan(Connection& db, const HealthQuantitySample& sample)
{
    const QList<HealthQuantitySample> within =
        samplesIn(db, sample.type, HealthStore::DateWindow{sample.startDate, sample.endDate});
    if (within.isEmpty())
        return true;
    const HealthQuantitySample& newest = within.first();
    if (newest.startDate != sample.startDate || newest.endDate != sample.endDate
        || newest.source != HealthQuantitySample::appSource())
        return true;
    return db.run("DELETE FROM samples WHERE uuid = ? AND source = ?", {newest.uuid, newest.source});
}

bool insert(Connection& db, const HealthQuantitySample& sample)
{
    return db.run("INSERT OR REPLACE INTO samples (uuid, type, value, unit, start_date, end_date, source)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {sample.uuid, HealthQuantitySample::identifier(sample.type), sample.value, sample.unit,
                   dateText(sample.startDate), dateText(sample.endDate), sample.source});
}

struct SaveResult {
    bool success = false;
    QString error;
};

// One commit of every sample that is not refused; the first refusal is the error.
SaveResult save(const QString& path, const QList<HealthStore::SampleSave>& saves)
{
    if (!available())
        return {false, QStringLiteral("Health data is not available on this device")};
    Connection& db = keptConnection().to(path);
    QString refusal;
    const bool written = db.isOpen() && db.inTransaction([&db, &saves, &refusal] {
        for (const HealthStore::SampleSave& save : saves) {
            const QString refused = refusalOf(db, save.sample);
            if (!refused.isEmpty()) {
                if (refusal.isEmpty())
                    refusal = refused;
                continue;
            }
            if ((save.replacesOwnOfItsSpan && !removeOwnOfTheSpan(db, save.sample)) || !insert(db, save.sample))
                return false;
        }
        return true;
    });
    if (!written)
        return {false, db.error()};
    return {refusal.isEmpty(), refusal};
}

} // namespace

bool HealthStore::isAuthorizedToShare(HealthQuantityType type) const
{
    Connection db(path());
    return sharedIn(db, type);
}

void HealthStore::saveObject(const HealthQuantitySample& sample, Completion completion)
{
    saveObjects({SampleSave{sample, false}}, std::move(completion));
}

void HealthStore::saveObjects(const QList<SampleSave>& saves, Completion completion)
{
    queueWork([path = path(), saves, completion] {
        const SaveResult result = save(path, saves);
        deliver(completion, result.success, result.error);
    });
}

void HealthStore::deleteObject(const HealthQuantitySample& sample, Completion completion)
{
    queueWork([path = path(), sample, completion] {
        Connection& db = keptConnection().to(path);
        const bool ok = db.run("DELETE FROM samples WHERE uuid = ? AND source = ?",
                               {sample.uuid, HealthQuantitySample::appSource()});
        if (!ok) {
            deliver(completion, false, db.error());
            return;
        }
        const bool deleted = db.changes() > 0;
        deliver(completion, deleted, deleted ? QString() : QStringLiteral("No such sample of this app"));
    });
}

QList<HealthQuantitySample> HealthStore::samplesOfType(HealthQuantityType type,
                                                       const std::optional<DateWindow>& window) const
{
    Connection db(path());
    return samplesIn(db, type, window);
}

void HealthStore::mostRecentQuantitySampleOfType(HealthQuantityType type, const std::optional<DateWindow>& window,
                                                 SampleCompletion completion)
{
    if (!completion)
        return;
    queueWork([path = path(), type, window, completion] {
        Connection& db = keptConnection().to(path);
        const QList<HealthQuantitySample> samples = samplesIn(db, type, window);
        std::optional<HealthQuantitySample> newest;
        if (!samples.isEmpty())
            newest = samples.first();
        MainQueue::post([completion, newest] { completion(newest, QString()); });
    });
}
