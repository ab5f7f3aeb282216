#include "store/DBSaveSteps.h"

#include "platform/foundation/Json.h"
#include "store/DBData.h"
#include "store/QuenvarDBManager.h"
#include "store/StoreTransaction.h"

#include <QVarLengthArray>

#include <vector>

namespace {

// Its writes leave what was read of the measurements and people remembered.
const QString& stepTable()
{
    static const QString name = QStringLiteral("SaveStep");
    return name;
}

// A statement with `count` sets of markers, made at its first use: kept by count in `made`.
const QString& statementFor(std::vector<QString>& made, qsizetype count, QString (*make)(qsizetype))
{
    if (made.size() <= size_t(count))
        made.resize(size_t(count) + 1);
    QString& sql = made[size_t(count)];
    if (sql.isNull())
        sql = make(count);
    return sql;
}

// One statement for all of a row's steps: one pass through SQLite and its sequence table
// instead of one per step, and the rows take their ids in the order given.
const QString& insertStepsStatement(qsizetype count)
{
    static std::vector<QString> made;
    return statementFor(made, count, [](qsizetype n) -> QString {
        return QStringLiteral("INSERT INTO SaveStep(data_id, step, detail) VALUES ")
               + QStringLiteral("(?, ?, ?), ").repeated(n - 1) + QStringLiteral("(?, ?, ?)");
    });
}

// One statement, so one write to the file for all of them.
const QString& deleteStepsStatement(qsizetype count)
{
    static std::vector<QString> made;
    return statementFor(made, count, [](qsizetype n) -> QString {
        return QStringLiteral("DELETE FROM SaveStep WHERE data_id = ? AND step IN (%1)")
            .arg(QStringLiteral("?,").repeated(n - 1) + u'?');
    });
}

} // namespace

DBSaveSteps::DBSaveSteps() : m_db(QuenvarDBManager::defaultDBManager()->dataBase()) {}

QString DBSaveSteps::uploadStep() { return QStringLiteral("upload"); }

int DBSaveSteps::saveRowOwing(const QVariantMap& record, const QString& userId, const QList<Step>& owed,
                              bool* failed)
{
    // The row is the measurement: its steps write elsewhere and it leaves for the server once
    // StoreDurability has kept it, so that a power cut cannot take it back after them.
    const bool own = m_db->isOpen() && !m_db->inTransaction() && m_db->beginTransaction();
    const int rowId = DBData().saveUserData(record, userId);
    // No row and no failure: the person has a measurement of that time already.
    if (failed)
        *failed = !m_db->isOpen() || (rowId == 0 && m_db->lastCallFailed());
    bool kept = rowId != 0;
    if (kept)
        kept = owe(rowId, owed);
    if (!own) {
        if (failed && rowId != 0 && !kept)
            *failed = true;
        return rowId;  // the caller's transaction decides for both
    }
    if (kept)
        kept = m_db->commit();
    if (!kept)
        m_db->rollback();
    if (failed && rowId != 0 && !kept)
        *failed = true;
    return kept ? rowId : 0;
}

bool DBSaveSteps::owe(qint64 dataId, const QList<Step>& steps)
{
    if (steps.isEmpty())
        return true;
    QVarLengthArray<QVariant, 15> values;
    for (const Step& step : steps) {
        values.append(dataId);
        values.append(step.name);
        values.append(QString::fromUtf8(Json::serialize(step.detail)));
    }
    QVarLengthArray<const QVariant*, 15> lent;
    for (const QVariant& value : std::as_const(values))
        lent.append(&value);
    return m_db->executeUpdateOf(stepTable(), insertStepsStatement(steps.size()), lent.constData(), lent.size());
}

void DBSaveSteps::dropRow(qint64 dataId)
{
    const StoreTransaction both(m_db);
    m_db->executeUpdateOf(stepTable(), QStringLiteral("DELETE FROM SaveStep WHERE data_id = ?"), {dataId});
    m_db->executeUpdateOf(QStringLiteral("Data"), QStringLiteral("DELETE FROM Data WHERE id = ?"), {dataId});
}

void DBSaveSteps::done(qint64 dataId, const QString& name)
{
    m_db->executeUpdateOf(stepTable(), QStringLiteral("DELETE FROM SaveStep WHERE data_id = ? AND step = ?"),
                          {dataId, name});
}

void DBSaveSteps::done(qint64 dataId, const QStringList& names)
{
    if (names.size() == 1) {
        done(dataId, names.first());
        return;
    }
    if (names.isEmpty())
        return;
    QVariantList arguments{dataId};
    for (const QString& name : names)
        arguments.append(name);
    m_db->executeUpdateOf(stepTable(), deleteStepsStatement(names.size()), arguments);
}

namespace {

QList<DBSaveSteps::Step> stepsOf(SqliteResultSet rs)
{
    QList<DBSaveSteps::Step> steps;
    while (rs.next()) {
        DBSaveSteps::Step step;
        step.dataId = rs.longLongForColumnIndex(0);
        step.name = rs.stringForColumnIndex(1);
        step.detail = Json::parse(rs.stringForColumnIndex(2).toUtf8()).toMap();
        steps.append(step);
    }
    return steps;
}

} // namespace

void DBSaveSteps::forgetWhatIsNoLongerOwed()
{
    m_db->executeUpdateOf(stepTable(), QStringLiteral("DELETE FROM SaveStep WHERE data_id NOT IN (SELECT id FROM Data)"));
    // A text comparison, as DBData's: "0", "" and NULL are no server id.
    m_db->executeUpdateOf(stepTable(),
                          QStringLiteral("DELETE FROM SaveStep WHERE step = ? AND data_id IN "
                                         "(SELECT id FROM Data WHERE serverID > 0)"),
                          {uploadStep()});
}

QList<DBSaveSteps::Step> DBSaveSteps::owed() const
{
    return stepsOf(m_db->executeQuery(QStringLiteral("SELECT data_id, step, detail FROM SaveStep ORDER BY data_id, id")));
}

QList<DBSaveSteps::Step> DBSaveSteps::owedOf(const QString& name, const QList<qint64>& dataIds) const
{
    QList<Step> steps;
    // In slices well under SQLite's limit of bound values.
    constexpr qsizetype slice = 500;
    for (qsizetype from = 0; from < dataIds.size(); from += slice) {
        const QList<qint64> part = dataIds.mid(from, slice);
        QVariantList arguments{name};
        for (qint64 id : part)
            arguments.append(id);
        steps += stepsOf(m_db->executeQuery(
            QStringLiteral("SELECT data_id, step, detail FROM SaveStep WHERE step = ? AND data_id IN (%1) ORDER BY data_id, id")
                .arg(QStringLiteral("?,").repeated(int(part.size())).chopped(1)),
            arguments));
    }
    return steps;
}
