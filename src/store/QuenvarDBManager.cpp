#include "store/QuenvarDBManager.h"

#include "platform/foundation/AlertOwed.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/DiskFlush.h"
#include "store/StoreDurability.h"
#include "store/StoreLog.h"
#include "store/StoreSchema.h"
#include "store/StoreTakeOver.h"

#include <QFile>
#include <QFileInfo>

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

using Reading = SqliteVerdict::Reading;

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
    const Reading reading = database.reading();
    if (reading == Reading::Sound)
        database.setCheckpointOnClose(true);
    return reading;
}

// A failed read is tried again on a new connection before the store is given up for the run.
constexpr int kOpeningAttempts = 3;

// Where an earlier version noted the alert it owed of a log it set aside.
AlertOwed earlierLogAlert(const QString& storeName)
{
    return AlertOwed(storeName + QStringLiteral(".unreadable-log-alert"));
}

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

QString QuenvarDBManager::openStorePath()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    const QuenvarDBManager* open = instanceSlot();
    return open && open->m_dataBase && open->m_dataBase->isOpen() ? open->m_name : QString();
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
    // Looked at before SQLite opens it: it deletes the log of an empty file. A folder or anything
    // else in the file's place cannot be opened at all.
    const bool damagedUnopened = std::exchange(m_foundEmptied, false) || isNoFile(m_name);
    if (aside.isEmpty() && !m_dataBase->isOpen()) {
        // What SQLite reads of the store with its log is the store: SQLite's check at opening
        // says whether it is damaged. A log it reads nothing of, or only a part of, holds no
        // commit in its terms, and the next commit writes over it.
        Reading reading = damagedUnopened ? Reading::Damaged : readingOf(*m_dataBase);
        for (int attempt = 1; reading == Reading::Failed && attempt < kOpeningAttempts; ++attempt) {
            m_dataBase->close();
            reading = readingOf(*m_dataBase);
        }
        m_unreadable = reading == Reading::Failed;
        if (m_unreadable)
            qCWarning(lcStore) << "the store cannot be read now:" << m_name;
        if (reading == Reading::Damaged) {
            StoreDurability::release(m_name);
            m_dataBase->close();
            // The store, its log and its index go aside together, as SQLite left them.
            aside = takeOver.setAside();
            // It could not be moved: it stays, what can be read of it is read, and nothing it
            // holds is taken as gone.
            if (!aside.isEmpty())
                qCWarning(lcStore) << "the store is damaged:" << m_name << "set aside as" << aside;
            else
                qCWarning(lcStore) << "the store is damaged and could not be moved aside:" << m_name;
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
        // measurement survives a crash of the app, as the log is in the system's cache at once.
        // What must outlast a power cut is kept by SQLite's checkpoint on the flush thread
        // (StoreDurability); SQLite copies a long log back by itself.
        m_dataBase->executeUpdate(QStringLiteral("PRAGMA journal_mode=WAL"));
        m_dataBase->executeUpdate(QStringLiteral("PRAGMA synchronous=NORMAL"));
        if (!aside.isEmpty()) {
            const int kept = takeOver.carryInto(*m_dataBase, aside);
            m_takeOverToTell = m_keptAtTakeOver = kept;
            if (kept < 0)
                qCWarning(lcStore) << "the take-over from" << aside << "could not be committed; it stays owed";
            else
                qCInfo(lcStore) << "the new store took over the weighings of" << kept << "people from" << aside;
        } else {
            m_takeOverToTell = takeOver.alertOwed();
        }
        bool number = false;
        const int takenBack = earlierLogAlert(m_name).owed().value_or(QString()).toInt(&number);
        if (number)
            m_earlierLogAlertToTell = takenBack;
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

std::optional<int> QuenvarDBManager::earlierLogAlertToTell()
{
    return std::exchange(m_earlierLogAlertToTell, std::nullopt);
}

void QuenvarDBManager::earlierLogAlertTold(const QString& storeName)
{
    earlierLogAlert(storeName).told();
}

void QuenvarDBManager::close()
{
    // The flushes asked for keep a connection of their own to the store: none outlives this
    // one, so that the store's close is this connection's, as SQLite makes it.
    if (m_dataBase && m_dataBase->isOpen()) {
        DiskFlush::finish();
        StoreDurability::release(m_name);
    }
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
