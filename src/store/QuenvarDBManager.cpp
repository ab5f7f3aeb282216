#include "store/QuenvarDBManager.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/UnreadableFile.h"
#include "store/DBSaveSteps.h"
#include "store/StoreLog.h"
#include "store/StoreSchema.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QVariantList>
#include <QStringList>

#include <mutex>
#include <utility>

namespace {

std::mutex& instanceMutex()
{
    static std::mutex m;
    return m;
}

QuenvarDBManager*& instanceSlot()
{
    static QuenvarDBManager* instance = nullptr;
    return instance;
}

// The file is no database, or a page of it is damaged: every read of it could fail. Checked
// once at opening, over the whole file.
bool isDamaged(SqliteDatabase& database)
{
    SqliteResultSet check = database.executeQuery(QStringLiteral("PRAGMA quick_check(1)"));
    const bool answered = check.next();
    const bool fine = answered && check.stringForColumnIndex(0) == QLatin1String("ok");
    check.close();
    return answered ? !fine : database.lastErrorIsDamage();
}

bool isNoFile(const QString& path)
{
    const QFileInfo found(path);
    return found.exists() && !found.isFile();
}

// The damaged file and its logs, set aside together; the file's new name, empty when it could
// not be moved.
QString moveAside(const QString& path)
{
    return UnreadableFile::moveDatabaseAside(path);
}

// A copy of the damaged file to read from, with the commits its log holds written in: SQLite
// would read a damaged log only up to the damage. A file cut short names more pages in its
// header than it holds, and SQLite then refuses to read any of it; with the header's page count
// marked stale it counts the pages that are there, so the tables on them can still be read.
QString readableCopy(const QString& aside)
{
    QFile damaged(aside);
    if (!damaged.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = damaged.readAll();
    StoreLog::besideDatabase(aside).applyTo(bytes);
    if (bytes.size() < 100 || !bytes.startsWith(QByteArrayLiteral("SQLite format 3")))
        return QString();
    // "Version valid for" no longer matches the change counter: the page count is not trusted.
    bytes[92] = char(~bytes.at(24));
    const QString copy = aside + QStringLiteral("-reading");
    for (const char* part : {"-wal", "-shm"})
        QFile::remove(copy + QLatin1String(part));
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        return QString();
    return copy;
}

// Measurements never uploaded that can still be read from the damaged file come into the new one,
// one by one until the damage stops the reading, detached from their person as the sign-out wipe
// leaves them (its user rows are gone with it). Each keeps the identifier its upload goes under,
// where its row's journal still holds one: the server may hold the weighing under it already.
void takeOverNotUploaded(SqliteDatabase& database, const QString& aside)
{
    const QString copy = readableCopy(aside);
    if (copy.isEmpty())
        return;
    if (database.executeUpdate(QStringLiteral("ATTACH DATABASE ? AS damaged"), {copy})) {
        QStringList old;
        SqliteResultSet columns = database.executeQuery(QStringLiteral("PRAGMA damaged.table_info(Data)"));
        while (columns.next())
            old.append(columns.stringForColumn(QStringLiteral("name")));
        columns.close();
        const StoreSchema::Table& data = StoreSchema::table(QStringLiteral("Data"));
        database.executeUpdate(StoreSchema::createStatement(data));
        database.executeUpdate(StoreSchema::createStatement(StoreSchema::table(QStringLiteral("SaveStep"))));
        QStringList shared;
        for (const StoreSchema::Column& column : data.columns) {
            if (column.name != QLatin1String("userid") && old.contains(column.name))
                shared.append(u'"' + column.name + u'"');
        }
        if (!shared.isEmpty()) {
            const QString list = shared.join(u',');
            // Each row's id in the damaged file, and its values.
            QList<QPair<qint64, QVariantList>> rows;
            SqliteResultSet found = database.executeQuery(
                QStringLiteral("SELECT id, %1 FROM damaged.Data WHERE serverID IS '0'").arg(list));
            while (found.next()) {
                QVariantList row;
                for (int i = 0; i < shared.size(); ++i)
                    row.append(found.objectForColumnIndex(i + 1));
                rows.append({found.longLongForColumnIndex(0), row});
            }
            found.close();
            QString markers = QStringLiteral("?");
            for (int i = 0; i < shared.size(); ++i)
                markers += QStringLiteral(", ?");
            const QString insert = QStringLiteral("INSERT INTO main.Data (userid, %1) VALUES (%2)").arg(list, markers);
            for (auto [damagedId, row] : std::as_const(rows)) {
                row.prepend(QStringLiteral("0"));
                if (!database.executeUpdate(insert, row))
                    continue;
                database.executeUpdate(QStringLiteral("INSERT INTO main.SaveStep (data_id, step, detail) SELECT ?, step, "
                                                      "detail FROM damaged.SaveStep WHERE data_id = ? AND step = ?"),
                                       {database.lastInsertRowId(), damagedId, DBSaveSteps::uploadStep()});
            }
        }
        database.executeUpdate(QStringLiteral("DETACH DATABASE damaged"));
    }
    for (const char* part : {"", "-wal", "-shm"})
        QFile::remove(copy + QLatin1String(part));
}

} // namespace

QuenvarDBManager* QuenvarDBManager::defaultDBManager()
{
    static std::once_flag resetHandlerInstalled;
    std::call_once(resetHandlerInstalled, [] {
        AppHome::addResetHandler([] {
            QuenvarDBManager* old = nullptr;
            {
                std::lock_guard<std::mutex> lock(instanceMutex());
                old = std::exchange(instanceSlot(), nullptr);
            }
            delete old;
        });
    });
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!instanceSlot())
        instanceSlot() = new QuenvarDBManager;
    return instanceSlot();
}

QuenvarDBManager::QuenvarDBManager()
{
    initializeDBWithName(StoreSchema::databaseFileName);
}

QuenvarDBManager::~QuenvarDBManager()
{
    close();
}

int QuenvarDBManager::initializeDBWithName(const QString& name)
{
    if (name.isEmpty())
        return -1;
    m_name = AppHome::documentsPath() + u'/' + name;
    const bool existed = QFile::exists(m_name);
    // The app's database is never empty once made (its log holds what the file does not yet): a
    // file found empty without a log lost everything it held.
    m_foundEmptied = existed && QFileInfo(m_name).size() == 0 && QFileInfo(m_name + QStringLiteral("-wal")).size() == 0;
    connect();
    if (existed)
        return 1;
    deleteDBWithName();
    return 0;
}

void QuenvarDBManager::connect()
{
    if (!m_dataBase)
        m_dataBase = std::make_shared<SqliteDatabase>(m_name);
    // Looked at before SQLite reads the log, which it would read only up to any damage and then
    // overwrite: the commits after the damage could not be read from it any more. A folder or
    // anything else in the file's place cannot be opened at all.
    const bool damagedUnopened = !m_dataBase->isOpen()
                                 && (std::exchange(m_foundEmptied, false) || isNoFile(m_name)
                                     || StoreLog::besideDatabase(m_name).isDamaged());
    if (damagedUnopened || (m_dataBase->open() && isDamaged(*m_dataBase))) {
        m_dataBase->close();
        const QString aside = moveAside(m_name);
        m_dataBase = std::make_shared<SqliteDatabase>(m_name);
        if (m_dataBase->open() && !aside.isEmpty())
            takeOverNotUploaded(*m_dataBase, aside);
    }
    if (m_dataBase->isOpen()) {
        // The owner's session key lives in this file: readable by the user only. SQLite gives
        // the log files beside it the same permissions.
        QFile::setPermissions(m_name, QFile::ReadOwner | QFile::WriteOwner);
        // A commit goes to the write-ahead log without waiting for the disk: once saved, a
        // measurement survives a crash of the app, as the log is in the system's cache at once;
        // only a power loss or system crash can take back the last commits, never corrupt the file.
        m_dataBase->executeUpdate(QStringLiteral("PRAGMA journal_mode=WAL"));
        m_dataBase->executeUpdate(QStringLiteral("PRAGMA synchronous=NORMAL"));
        m_logCheckpoint = std::make_unique<StoreLogCheckpoint>(m_dataBase);
    }
}

bool QuenvarDBManager::checkpointLogNow()
{
    StoreLogCheckpoint* checkpoint = nullptr;
    {
        std::lock_guard<std::mutex> lock(instanceMutex());
        if (const QuenvarDBManager* open = instanceSlot())
            checkpoint = open->m_logCheckpoint.get();
    }
    // Main thread only, as the manager's end: the disk is waited for without the lock.
    return !checkpoint || checkpoint->now();
}

bool QuenvarDBManager::logCheckpointPending()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    const QuenvarDBManager* open = instanceSlot();
    return open && open->m_logCheckpoint && open->m_logCheckpoint->pending();
}

void QuenvarDBManager::close()
{
    m_dataBase.reset();
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (instanceSlot() == this)
        instanceSlot() = nullptr;
}

int QuenvarDBManager::deleteDBWithName()
{
    const QString previous = AppHome::documentFilePath(StoreSchema::previousDatabaseFileName);
    if (!QFile::exists(previous))
        return 1;
    return QFile::remove(previous) ? 1 : 0;
}
