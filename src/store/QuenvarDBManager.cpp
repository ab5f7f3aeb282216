#include "store/QuenvarDBManager.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/UnreadableFile.h"
#include "store/StoreSchema.h"

#include <QFile>
#include <QStringList>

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

// The damaged file and its logs, set aside together; the file's new name, empty when it could
// not be moved.
QString moveAside(const QString& path)
{
    const QString aside = UnreadableFile::moveAside(path);
    if (aside.isEmpty())
        return aside;
    for (const char* log : {"-wal", "-shm", "-journal"}) {
        if (QFile::exists(path + QLatin1String(log)))
            QFile::rename(path + QLatin1String(log), aside + QLatin1String(log));
    }
    return aside;
}

// Measurements never uploaded that can still be read from the damaged file come into the new one,
// detached from their person as the sign-out wipe leaves them (its user rows are gone with it).
void takeOverNotUploaded(SqliteDatabase& database, const QString& aside)
{
    if (!database.executeUpdate(QStringLiteral("ATTACH DATABASE ? AS damaged"), {aside}))
        return;
    QStringList old;
    SqliteResultSet columns = database.executeQuery(QStringLiteral("PRAGMA damaged.table_info(Data)"));
    while (columns.next())
        old.append(columns.stringForColumn(QStringLiteral("name")));
    columns.close();
    const StoreSchema::Table& data = StoreSchema::table(QStringLiteral("Data"));
    database.executeUpdate(StoreSchema::createStatement(data));
    QStringList shared;
    for (const StoreSchema::Column& column : data.columns) {
        if (column.name != QLatin1String("userid") && old.contains(column.name))
            shared.append(u'"' + column.name + u'"');
    }
    if (!shared.isEmpty()) {
        const QString list = shared.join(u',');
        database.executeUpdate(QStringLiteral("INSERT INTO main.Data (%1, userid) SELECT %1, '0' FROM damaged.Data "
                                              "WHERE serverID IS '0'").arg(list));
    }
    database.executeUpdate(QStringLiteral("DETACH DATABASE damaged"));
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
    if (m_dataBase->open() && isDamaged(*m_dataBase)) {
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
