#include "store/QuenvarDBManager.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/UnreadableFile.h"
#include "store/StoreDurability.h"
#include "store/StoreTakeOver.h"
#include "store/StoreSchema.h"
#include "store/UnreadableStoreLog.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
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

enum class Reading { Sound, Damaged, Failed };

// What SQLite reads of the store and its log, checked once at opening over the whole file: a
// page of it damaged (or no database at all), or a read that failed (a disk error, a log that
// cannot be opened), which may well succeed the next time and loses nothing.
Reading readingOf(SqliteDatabase& database)
{
    if (!database.isOpen() && !database.open())
        return Reading::Failed;
    // Until the store reads whole, closing this connection must not take in or delete the log: a
    // disk that failed its reads may have shown it less of the log than there is.
    database.setCheckpointOnClose(false);
    SqliteResultSet check = database.executeQuery(QStringLiteral("PRAGMA quick_check(1)"));
    const bool answered = check.next();
    const bool fine = answered && check.stringForColumnIndex(0) == QLatin1String("ok");
    check.close();
    if (fine)
        database.setCheckpointOnClose(true);
    if (answered)
        return fine ? Reading::Sound : Reading::Damaged;
    return database.lastErrorIsDamage() ? Reading::Damaged : Reading::Failed;
}

// A failed read is tried again on a new connection before the store is given up for the run.
constexpr int kOpeningAttempts = 3;

bool isNoFile(const QString& path)
{
    const QFileInfo found(path);
    return found.exists() && !found.isFile();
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
    // The app's database is never empty once made, and its log never there without it: a file
    // found empty, or gone with its log left, lost what it held, except what the log may still
    // hold (SQLite would delete that log on opening).
    m_foundEmptied = existed ? QFileInfo(m_name).size() == 0 : QFileInfo::exists(m_name + QStringLiteral("-wal"));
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
    const StoreTakeOver takeOver(m_name);
    QString aside = takeOver.owed();
    // Nothing on the disk yet: SQLite makes the file at its first read.
    const bool noFileYet = !QFileInfo::exists(m_name);
    // Looked at before SQLite opens it: it deletes the log of an empty file. A folder or anything
    // else in the file's place cannot be opened at all.
    const bool damagedUnopened = std::exchange(m_foundEmptied, false) || isNoFile(m_name);
    const UnreadableStoreLog unreadableLog(m_name);
    QString logAside;
    // The frames SQLite reads of the log an earlier run left; -1 when not asked.
    int framesLeftInLog = -1;
    if (aside.isEmpty() && !m_dataBase->isOpen()) {
        if (!damagedUnopened) {
            const std::optional<QString> owed = unreadableLog.owed();
            if (!owed) {
                m_unreadable = true;
                return;
            }
            logAside = *owed;
            if (logAside.isEmpty()) {
                const UnreadableStoreLog::Found found = unreadableLog.setAsideIfUnreadable();
                // Not opened this run: nothing is lost, and the next start asks again.
                if (!found.openable) {
                    m_unreadable = true;
                    return;
                }
                framesLeftInLog = found.framesRead;
                logAside = found.aside;
            }
        }
        Reading reading = damagedUnopened ? Reading::Damaged : readingOf(*m_dataBase);
        for (int attempt = 1; reading == Reading::Failed && attempt < kOpeningAttempts; ++attempt) {
            m_dataBase->close();
            reading = readingOf(*m_dataBase);
        }
        m_unreadable = reading == Reading::Failed;
        // A take-back goes into a store SQLite reads whole; into any other it stays owed.
        if (reading != Reading::Sound)
            logAside.clear();
        if (reading == Reading::Damaged) {
            m_dataBase->close();
            aside = takeOver.setAside();
            // It could not be moved: it stays, what can be read of it is read, and nothing it
            // holds is taken as gone.
            if (aside.isEmpty()) {
                m_unreadable = true;
                if (!damagedUnopened)
                    m_dataBase->open();
            }
        }
    }
    if (!aside.isEmpty()) {
        m_dataBase = std::make_shared<SqliteDatabase>(m_name);
        m_dataBase->open();
    }
    if (m_dataBase->isOpen()) {
        // The owner's session key lives in this file: readable by the user only. SQLite gives
        // the log files beside it the same permissions.
        QFile::setPermissions(m_name, QFile::ReadOwner | QFile::WriteOwner);
        // A commit goes to the write-ahead log without waiting for the disk: once saved, a
        // measurement survives a crash of the app, as the log is in the system's cache at once;
        // only a power loss or system crash can take back the last commits, never corrupt the file.
        // A store made anew holds nothing yet: it is written without waiting for the disk (its
        // header, its switch to the log and the log's start each waited twice), and the flush
        // thread keeps it before anything committed into it is kept. A power cut before that
        // leaves an empty or torn file, which the next start sets aside as damaged.
        const bool madeAnew = noFileYet && aside.isEmpty();
        if (madeAnew)
            m_dataBase->executeUpdate(QStringLiteral("PRAGMA synchronous=OFF"));
        m_dataBase->executeUpdate(QStringLiteral("PRAGMA journal_mode=WAL"));
        if (madeAnew && m_dataBase->startLog(false))
            StoreDurability::keepNewStore(m_name);
        m_dataBase->executeUpdate(QStringLiteral("PRAGMA synchronous=NORMAL"));
        if (!aside.isEmpty())
            m_takeOverToTell = m_keptAtTakeOver = takeOver.carryInto(*m_dataBase, aside);
        else
            m_takeOverToTell = takeOver.alertOwed();
        if (!logAside.isEmpty())
            unreadableLog.takeBack(*m_dataBase, logAside);
        m_logTakeBackToTell = unreadableLog.alertOwed();
        m_logCheckpoint = std::make_unique<StoreLogCheckpoint>(m_dataBase, framesLeftInLog);
    }
}

std::optional<int> QuenvarDBManager::takeOverToTell()
{
    return std::exchange(m_takeOverToTell, std::nullopt);
}

void QuenvarDBManager::takeOverTold(const QString& storeName)
{
    StoreTakeOver(storeName).alertTold();
}

std::optional<int> QuenvarDBManager::logTakeBackToTell()
{
    return std::exchange(m_logTakeBackToTell, std::nullopt);
}

void QuenvarDBManager::logTakeBackTold(const QString& storeName)
{
    UnreadableStoreLog(storeName).alertTold();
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

bool QuenvarDBManager::emptyLogAtEnd()
{
    StoreLogCheckpoint* checkpoint = nullptr;
    {
        std::lock_guard<std::mutex> lock(instanceMutex());
        if (const QuenvarDBManager* open = instanceSlot())
            checkpoint = open->m_logCheckpoint.get();
    }
    if (!checkpoint)
        return true;
    // A flush reads the store on a connection of its own, and a reader keeps the log from being
    // emptied: the flushes asked for end first.
    DiskFlush::finish();
    return checkpoint->atEnd();
}

bool QuenvarDBManager::logCheckpointPending()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    const QuenvarDBManager* open = instanceSlot();
    return open && open->m_logCheckpoint && open->m_logCheckpoint->pending();
}

void QuenvarDBManager::close()
{
    // The flushes asked for open a connection of their own to the store: none outlives this
    // one, so that the store's close is this connection's, as SQLite makes it.
    if (m_dataBase && m_dataBase->isOpen())
        DiskFlush::finish();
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
