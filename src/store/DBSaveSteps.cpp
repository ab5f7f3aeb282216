#include "store/DBSaveSteps.h"

#include "platform/foundation/Json.h"
#include "store/DBData.h"
#include "store/QuenvarDBManager.h"

namespace {

// Its writes leave what was read of the measurements and people remembered.
const QString& stepTable()
{
    static const QString name = QStringLiteral("SaveStep");
    return name;
}

} // namespace

DBSaveSteps::DBSaveSteps() : m_db(QuenvarDBManager::defaultDBManager()->dataBase()) {}

int DBSaveSteps::saveRowOwing(const QVariantMap& record, const QString& userId, const QList<Step>& owed)
{
    const bool own = m_db->isOpen() && !m_db->inTransaction() && m_db->beginTransaction();
    const int rowId = DBData().saveUserData(record, userId);
    bool kept = rowId != 0;
    for (const Step& step : owed) {
        if (!kept)
            break;
        kept = m_db->executeUpdateOf(stepTable(),
                                     QStringLiteral("INSERT INTO SaveStep(data_id, step, detail) VALUES (?, ?, ?)"),
                                     {qint64(rowId), step.name, QString::fromUtf8(Json::serialize(step.detail))});
    }
    if (!own)
        return rowId;  // the caller's transaction decides for both
    if (kept)
        kept = m_db->commit();
    if (!kept)
        m_db->rollback();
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
    // One statement, so one write to the file for all of them.
    const QString sql = QStringLiteral("DELETE FROM SaveStep WHERE data_id = ? AND step IN (%1)")
                            .arg(QStringLiteral("?,").repeated(names.size() - 1) + u'?');
    QVariantList arguments{dataId};
    for (const QString& name : names)
        arguments.append(name);
    m_db->executeUpdateOf(stepTable(), sql, arguments);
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
