#include "store/DBSaveSteps.h"

#include "platform/foundation/Json.h"
#include "store/DBData.h"
#include "store/QuenvarDBManager.h"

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

int DBSaveSteps::saveRowOwing(const QVariantMap& record, const QString& userId, const QList<Step>& owed,
                              bool* failed)
{
    // The row is the measurement: it must outlast a power loss before its steps write
    // elsewhere and before it leaves for the server.
    const bool own = m_db->isOpen() && !m_db->inTransaction() && m_db->beginTransactionToTheDisk();
    const int rowId = DBData().saveUserData(record, userId);
    // No row and no failure: the person has a measurement of that time already.
    if (failed)
        *failed = !m_db->isOpen() || (rowId == 0 && m_db->lastCallFailed());
    bool kept = rowId != 0;
    if (kept && !owed.isEmpty()) {
        QVarLengthArray<QVariant, 12> values;
        for (const Step& step : owed) {
            values.append(qint64(rowId));
            values.append(step.name);
            values.append(QString::fromUtf8(Json::serialize(step.detail)));
        }
        QVarLengthArray<const QVariant*, 12> lent;
        for (const QVariant& value : std::as_const(values))
            lent.append(&value);
        kept = m_db->executeUpdateOf(stepTable(), insertStepsStatement(owed.size()), lent.constData(), lent.size());
    }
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

QList<DBSaveSteps::Step> DBSaveSteps::owed() const
{
    QList<Step> steps;
    SqliteResultSet rs =
        m_db->executeQuery(QStringLiteral("SELECT data_id, step, detail FROM SaveStep ORDER BY data_id, id"));
    while (rs.next()) {
        Step step;
        step.dataId = rs.longLongForColumnIndex(0);
        step.name = rs.stringForColumnIndex(1);
        step.detail = Json::parse(rs.stringForColumnIndex(2).toUtf8()).toMap();
        steps.append(step);
    }
    return steps;
}
