#include "store/QuenvarDBManager.h"

#include "platform/foundation/AppHome.h"
#include "store/StoreSchema.h"

#include <QFile>

#include <mutex>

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
    if (m_dataBase->open()) {
        // The owner's session key lives in this file: readable by the user only. SQLite gives
        // the log files beside it the same permissions.
        QFile::setPermissions(m_name, QFile::ReadOwner | QFile::WriteOwner);
        // A commit goes to the write-ahead log without waiting for the disk: once saved, a
        // measurement survives a crash of the app, as the log is in the system's cache at once;
        // only a power loss or system crash can take back the last commits, never corrupt the file.
        m_dataBase->executeUpdate(QStringLiteral("PRAGMA journal_mode=WAL"));
        m_dataBase->executeUpdate(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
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
