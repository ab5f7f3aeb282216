#include "DevServerDatabase.h"

#include "DevServerMigrations.h"

#include "platform/foundation/NullMarker.h"

#include <QDir>
#include <QDirIterator>

namespace {

// Reset codes, password hashes and uploads: the folder and everything in it are the owner's
// alone, also when an older run left them open.
void narrowToOwner(const QString& folder)
{
    constexpr QFile::Permissions folderMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    constexpr QFile::Permissions fileMode = QFile::ReadOwner | QFile::WriteOwner;
    QFile::setPermissions(folder, folderMode);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (!entry.isSymLink())
            QFile::setPermissions(entry.filePath(), entry.isDir() ? folderMode : fileMode);
    }
}

QVariant plain(const QVariant& value)
{
    return NullMarker::is(value) ? QVariant() : value;
}

} // namespace

DevServerDatabase::DevServerDatabase(const QString& folder)
    : m_folder(folder), m_database(QDir(folder).filePath(QStringLiteral("devserver.sqlite")))
{
}

bool DevServerDatabase::open(QString* error)
{
    if (!QDir().mkpath(m_folder)) {
        if (error)
            *error = QStringLiteral("cannot create the data folder %1").arg(m_folder);
        return false;
    }
    narrowToOwner(m_folder);
    if (!m_database.open()) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(m_database.path(), m_database.lastErrorMessage());
        return false;
    }
    // Write-ahead journal: a committed write survives the process being killed.
    m_database.executeQuery(QStringLiteral("PRAGMA journal_mode=WAL")).next();
    setUpConnection();
    const bool stepsDue = DevServerMigrations::versionOf(*this) < DevServerMigrations::latestVersion();
    bool migrated = DevServerMigrations::run(*this, error);
    // The schema steps run once; the connection keeps a bounded number of prepared statements,
    // which are the requests' own from here on: after steps, it starts again without theirs.
    if (migrated && stepsDue) {
        m_database.close();
        if (!m_database.open()) {
            if (error)
                *error = QStringLiteral("cannot open %1 again: %2").arg(m_database.path(), m_database.lastErrorMessage());
            migrated = false;
        }
        if (migrated)
            setUpConnection();
    } else if (!migrated) {
        m_database.close();
    }
    // The database and its journal files were just made, with the process's mode; later journal
    // files take the database file's.
    narrowToOwner(m_folder);
    return migrated;
}

bool DevServerDatabase::openToRead(QString* error)
{
    if (m_database.open() && m_database.executeUpdate(QStringLiteral("PRAGMA query_only=ON")))
        return true;
    if (error)
        *error = QStringLiteral("cannot open %1 to read: %2").arg(m_database.path(), m_database.lastErrorMessage());
    m_database.close();
    return false;
}

void DevServerDatabase::setUpConnection()
{
    execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
    execute(QStringLiteral("PRAGMA foreign_keys=ON"));
}

bool DevServerDatabase::execute(const QString& sql, const QVariantList& arguments)
{
    return m_database.executeUpdate(sql, arguments);
}

QList<QVariantMap> DevServerDatabase::rows(const QString& sql, const QVariantList& arguments)
{
    QList<QVariantMap> out;
    SqliteResultSet result = m_database.executeQuery(sql, arguments);
    while (result.next()) {
        QVariantMap row = result.resultDictionary();
        for (auto it = row.begin(); it != row.end(); ++it)
            it.value() = plain(it.value());
        out.append(row);
    }
    return out;
}

QVariantMap DevServerDatabase::row(const QString& sql, const QVariantList& arguments)
{
    const QList<QVariantMap> found = rows(sql, arguments);
    return found.isEmpty() ? QVariantMap() : found.first();
}

bool DevServerDatabase::transaction(const std::function<bool()>& work)
{
    if (!m_database.beginTransaction())
        return false;
    if (work() && m_database.commit())
        return true;
    m_database.rollback();
    return false;
}

DevServerDatabase::StateStamp DevServerDatabase::stateStamp()
{
    StateStamp stamp;
    stamp.own = m_database.writeStamp();
    SqliteResultSet version = m_database.executeQuery(QStringLiteral("PRAGMA data_version"));
    if (version.next())
        stamp.others = version.longLongForColumnIndex(0);
    return stamp;
}

DevServerDatabase::ReadTransaction::ReadTransaction(DevServerDatabase& database)
    : m_database(database), m_begun(!database.m_database.inTransaction() && database.m_database.beginReadTransaction())
{
}

DevServerDatabase::ReadTransaction::~ReadTransaction()
{
    if (m_begun)
        m_database.m_database.commit();
}
