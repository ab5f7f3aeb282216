#include "store/StoreTakeOver.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/KillPoint.h"
#include "platform/foundation/SqliteReadingCopy.h"
#include "store/DBSaveSteps.h"
#include "store/SqliteDatabase.h"
#include "store/StoreSchema.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantList>

namespace {

// Beyond the last id a damaged table still names, ids probed one by one for rows behind the damage.
constexpr qint64 kIdsProbedBlind = 10000;

// A weighing never uploaded, as the set-aside store holds it.
struct Weighing {
    QVariantList values;  // the columns both stores know, userid left out unless asked for
    QString person;       // its person's server id and its time, which name it once
    QString identifier;   // what its upload goes under; empty when its journal gave none
    QVariant uploadStep;  // the upload step's detail as stored; invalid when none
};

class SetAsideReading
{
public:
    // The rows leave the local id of their person behind: the new store knows nobody yet.
    explicit SetAsideReading(const QString& copy) : m_store(copy)
    {
        if (!m_store.open())
            return;
        // A store cut short names more pages in its header than it holds; SQLite reads the pages
        // that are there only with this switch.
        m_store.executeUpdate(QStringLiteral("PRAGMA writable_schema=ON"));
        SqliteResultSet columns = m_store.executeQuery(QStringLiteral("PRAGMA table_info(Data)"));
        QStringList old;
        while (columns.next())
            old.append(columns.stringForColumn(QStringLiteral("name")));
        for (const StoreSchema::Column& column : StoreSchema::table(QStringLiteral("Data")).columns) {
            if (column.name != QLatin1String("userid") && old.contains(column.name))
                m_columns.append(column.name);
        }
    }

    const QStringList& columns() const { return m_columns; }

    // Every row never uploaded that can be read, in id order.
    QList<Weighing> unsent()
    {
        QList<Weighing> found;
        const int person = int(m_columns.indexOf(QStringLiteral("user_serverID")));
        const int date = int(m_columns.indexOf(QStringLiteral("date")));
        const int serverId = int(m_columns.indexOf(QStringLiteral("serverID")));
        if (date < 0 || serverId < 0)
            return found;
        const QHash<qint64, QVariant> steps = uploadSteps();
        QStringList quoted;
        for (const QString& column : m_columns)
            quoted.append(u'"' + column + u'"');
        const QString select = QStringLiteral("SELECT %1 FROM Data WHERE id = ?").arg(quoted.join(u','));
        for (const qint64 id : ids()) {
            SqliteResultSet row = m_store.executeQuery(select, {id});
            if (!row.next())
                continue;
            Weighing weighing;
            for (int i = 0; i < m_columns.size(); ++i)
                weighing.values.append(row.objectForColumnIndex(i));
            if (weighing.values.at(serverId) != QVariant(QStringLiteral("0")))
                continue;
            weighing.person = (person < 0 ? QString() : weighing.values.at(person).toString()) + u'\n'
                              + weighing.values.at(date).toString();
            weighing.uploadStep = steps.value(id);
            weighing.identifier = identifierIn(weighing.uploadStep);
            found.append(weighing);
        }
        return found;
    }

    static QString identifierIn(const QVariant& detail)
    {
        if (!detail.isValid())
            return QString();
        return Json::parse(detail.toString().toUtf8()).toMap().value(QStringLiteral("identifier")).toString();
    }

private:
    // The ids of the table's rows: those a walk of the table reaches, then, past a damaged page,
    // each id up to the highest the store names, looked up by itself.
    QList<qint64> ids()
    {
        QList<qint64> ids;
        SqliteResultSet walk = m_store.executeQuery(QStringLiteral("SELECT id FROM Data NOT INDEXED ORDER BY id"));
        while (walk.next())
            ids.append(walk.longLongForColumnIndex(0));
        if (!walk.failed())
            return ids;
        const qint64 last = ids.isEmpty() ? 0 : ids.last();
        qint64 highest = last + kIdsProbedBlind;
        for (const QString& sql : {QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'Data'"),
                                   QStringLiteral("SELECT max(id) FROM Data")}) {
            SqliteResultSet named = m_store.executeQuery(sql);
            if (named.next())
                highest = qMax(highest, named.longLongForColumnIndex(0));
        }
        for (qint64 id = last + 1; id <= highest; ++id)
            ids.append(id);
        return ids;
    }

    QHash<qint64, QVariant> uploadSteps()
    {
        QHash<qint64, QVariant> steps;
        SqliteResultSet rs = m_store.executeQuery(QStringLiteral("SELECT data_id, detail FROM SaveStep WHERE step = ?"),
                                                  {DBSaveSteps::uploadStep()});
        while (rs.next())
            steps.insert(rs.longLongForColumnIndex(0), rs.objectForColumnIndex(1));
        return steps;
    }

    SqliteDatabase m_store;
    QStringList m_columns;
};

// What the new store holds already: a take-over a kill interrupted after its commit, or rows
// the set-aside store held twice.
struct Held {
    QSet<QString> people;
    QSet<QString> identifiers;
};

Held heldIn(SqliteDatabase& store)
{
    Held held;
    SqliteResultSet rows = store.executeQuery(QStringLiteral("SELECT user_serverID, date FROM Data"));
    while (rows.next())
        held.people.insert(rows.stringForColumnIndex(0) + u'\n' + rows.stringForColumnIndex(1));
    SqliteResultSet steps = store.executeQuery(QStringLiteral("SELECT detail FROM SaveStep WHERE step = ?"),
                                               {DBSaveSteps::uploadStep()});
    while (steps.next())
        held.identifiers.insert(SetAsideReading::identifierIn(steps.objectForColumnIndex(0)));
    held.identifiers.remove(QString());
    return held;
}

bool createMissingTables(SqliteDatabase& store)
{
    for (const QString& name : {QStringLiteral("Data"), QStringLiteral("SaveStep")}) {
        if (!store.hasRow(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {name})
            && !store.executeUpdate(StoreSchema::createStatement(StoreSchema::table(name))))
            return false;
    }
    return true;
}

// Inserts the weighings the store does not hold yet, as nobody's; how many of them it holds
// then. -1 on a failed write.
int insertMissing(SqliteDatabase& store, const QStringList& columns, const QList<Weighing>& weighings)
{
    if (!createMissingTables(store))
        return -1;
    Held held = heldIn(store);
    QStringList quoted{QStringLiteral("userid")};
    for (const QString& column : columns)
        quoted.append(u'"' + column + u'"');
    const QString insert = QStringLiteral("INSERT INTO Data (%1) VALUES (?%2)")
                               .arg(quoted.join(u','), QStringLiteral(", ?").repeated(quoted.size() - 1));
    QSet<QString> counted;
    for (const Weighing& weighing : weighings) {
        const bool known = held.people.contains(weighing.person)
                           || (!weighing.identifier.isEmpty() && held.identifiers.contains(weighing.identifier));
        if (!known) {
            QVariantList values = weighing.values;
            values.prepend(QStringLiteral("0"));
            if (!store.executeUpdate(insert, values))
                return -1;
            if (weighing.uploadStep.isValid()
                && !store.executeUpdate(QStringLiteral("INSERT INTO SaveStep (data_id, step, detail) VALUES (?, ?, ?)"),
                                        {store.lastInsertRowId(), DBSaveSteps::uploadStep(), weighing.uploadStep}))
                return -1;
            held.people.insert(weighing.person);
            if (!weighing.identifier.isEmpty())
                held.identifiers.insert(weighing.identifier);
        }
        counted.insert(weighing.person);
    }
    return int(counted.size());
}

} // namespace

// Named as a set-aside file of the store's, which the sign-out wipe keeps.
StoreTakeOver::StoreTakeOver(const QString& storePath)
    : m_storePath(storePath),
      m_owed(storePath, QStringLiteral(".unreadable-takeover")),
      m_alert(storePath + QStringLiteral(".unreadable-takeover-alert"))
{
}

QString StoreTakeOver::owed() const
{
    return m_owed.owed();
}

QString StoreTakeOver::setAside() const
{
    return m_owed.setAside("store-take-over-owed", "store-set-aside");
}

int StoreTakeOver::carryInto(SqliteDatabase& store, const QString& aside) const
{
    const QString copy = SqliteReadingCopy::make(aside);
    QList<Weighing> weighings;
    QStringList columns;
    if (!copy.isEmpty()) {
        SetAsideReading reading(copy);
        columns = reading.columns();
        weighings = reading.unsent();
    }
    SqliteReadingCopy::remove(copy);
    // On the disk before the note goes: a power cut then finds either both or the take-over owed.
    if (!store.beginTransactionToTheDisk())
        return -1;
    const int kept = insertMissing(store, columns, weighings);
    // What the alert will say is noted before the commit: a kill after it still tells it.
    const bool noted = kept >= 0 && m_alert.note(QString::number(kept));
    KillPoint::reach("store-take-over-carried");
    if (!noted || !store.commit()) {
        store.rollback();
        // The take-over stays owed, and the next start notes what it keeps.
        m_alert.told();
        return -1;
    }
    KillPoint::reach("store-take-over-committed");
    m_owed.done();
    KillPoint::reach("store-take-over-done");
    return kept;
}

std::optional<int> StoreTakeOver::alertOwed() const
{
    bool number = false;
    const int kept = m_alert.owed().value_or(QString()).toInt(&number);
    if (!number)
        return std::nullopt;
    return kept;
}

void StoreTakeOver::alertTold() const
{
    m_alert.told();
}
