#include "MeasurementRoutes.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString kUserIdKey = QStringLiteral("user_id");
const QString kWhen = QStringLiteral("local_updated_at");

QString textOf(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return QString();
}

ApiReply malformed()
{
    return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
}

} // namespace

void MeasurementRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "POST", QStringLiteral("v5/measurements/synchronize.json"), &MeasurementRoutes::synchronize);
    route(routes, "GET", QStringLiteral("v5/measurements.json"), &MeasurementRoutes::download);
}

QJsonObject MeasurementRoutes::measurementJson(const QVariantMap& row)
{
    QJsonObject json = QJsonDocument::fromJson(row.value(QStringLiteral("entry")).toByteArray()).object();
    json.remove(QStringLiteral("id"));  // the phone's own row id means nothing here
    json.insert(QStringLiteral("data_id"), row.value(QStringLiteral("id")).toLongLong());
    json.insert(kUserIdKey, row.value(kUserIdKey).toLongLong());
    json.insert(kWhen, row.value(kWhen).toString());
    return json;
}

QJsonObject MeasurementRoutes::ranking(const QJsonObject& entry)
{
    const QVariantMap counts = m_context.database.row(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM rankings) AS total, "
                       "(SELECT COUNT(*) FROM rankings WHERE bodyfat > ?) AS beaten"),
        {textOf(entry.value(QStringLiteral("bodyfat"))).toDouble()});
    return QJsonObject{{QStringLiteral("left_nums"), counts.value(QStringLiteral("beaten")).toLongLong()},
                       {QStringLiteral("total_nums"), counts.value(QStringLiteral("total")).toLongLong()}};
}

ApiReply MeasurementRoutes::synchronize(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("json")}))
        return *refusal;
    const QJsonDocument document = QJsonDocument::fromJson(request.value(QStringLiteral("json")).toUtf8());
    const QJsonValue list = document.object().value(QStringLiteral("measurements"));
    if (!document.isObject() || !list.isArray() || list.toArray().isEmpty())
        return malformed();

    QList<QJsonObject> entries;
    for (const QJsonValue& item : list.toArray()) {
        const QJsonObject entry = item.toObject();
        const qint64 userId = textOf(entry.value(kUserIdKey)).toLongLong();
        if (!item.isObject() || textOf(entry.value(kWhen)).isEmpty() || textOf(entry.value(QStringLiteral("weight"))).isEmpty())
            return malformed();
        if (!m_records.belongsToAccount(session.accountId, userId))
            return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
        entries.append(entry);
    }

    QList<qint64> ids;
    const bool stored = m_context.database.transaction([&] {
        for (const QJsonObject& entry : entries) {
            const QString uuid = textOf(entry.value(QStringLiteral("uuid")));
            if (!uuid.isEmpty()) {
                const QVariantMap known = m_context.database.row(
                    QStringLiteral("SELECT id FROM measurements WHERE uuid = ? AND account_id = ?"), {uuid, session.accountId});
                if (!known.isEmpty()) {
                    ids.append(known.value(QStringLiteral("id")).toLongLong());
                    continue;
                }
            }
            if (!m_context.database.execute(
                    QStringLiteral("INSERT INTO measurements (user_id, account_id, uuid, local_updated_at, entry) VALUES (?, ?, ?, ?, ?)"),
                    {textOf(entry.value(kUserIdKey)).toLongLong(), session.accountId, uuid.isEmpty() ? QVariant() : QVariant(uuid),
                     textOf(entry.value(kWhen)), QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact))}))
                return false;
            ids.append(m_context.database.lastInsertId());
        }
        // The newest measurement of each user of the upload is the one that ranks.
        for (const QJsonObject& entry : entries) {
            if (!m_context.database.execute(
                    QStringLiteral("INSERT OR REPLACE INTO rankings (user_id, bodyfat) "
                                   "SELECT user_id, CAST(json_extract(entry, '$.bodyfat') AS REAL) FROM measurements "
                                   "WHERE user_id = ? ORDER BY local_updated_at DESC, id DESC LIMIT 1"),
                    {textOf(entry.value(kUserIdKey)).toLongLong()}))
                return false;
        }
        return true;
    });
    if (!stored)
        return failed();

    QJsonArray answered;
    for (int i = 0; i < ids.size(); ++i) {
        QJsonObject measurement = measurementJson(
            m_context.database.row(QStringLiteral("SELECT * FROM measurements WHERE id = ?"), {ids.at(i)}));
        if (i == 0) {
            const QJsonObject rank = ranking(measurement);
            for (auto it = rank.begin(); it != rank.end(); ++it)
                measurement.insert(it.key(), it.value());
        }
        answered.append(QJsonObject{{QStringLiteral("measurement"), measurement}});
    }
    m_context.log.line(QStringLiteral("  account %1 uploaded %2 measurement(s)").arg(session.accountId).arg(ids.size()));
    return ApiReply::success(QJsonObject{{QStringLiteral("measurements"), answered}});
}

ApiReply MeasurementRoutes::download(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    const qint64 userId = asked.userId;

    if (request.value(QStringLiteral("last")) == QLatin1String("1")) {
        const QVariantMap newest = m_context.database.row(
            QStringLiteral("SELECT * FROM measurements WHERE user_id = ? ORDER BY local_updated_at DESC, id DESC LIMIT 1"),
            {userId});
        const QJsonValue measurement = newest.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(measurementJson(newest));
        return ApiReply::success(QJsonObject{{QStringLiteral("measurements"), measurement}});
    }
    // "local_updated_at" from the current client, "check_start_date" from the older form.
    QString since = request.value(kWhen);
    if (since.isEmpty())
        since = request.text(QStringLiteral("check_start_date"));
    QJsonArray measurements;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT * FROM measurements WHERE user_id = ? AND local_updated_at > ? "
                            "ORDER BY local_updated_at, id"),
             {userId, since}))
        measurements.append(QJsonObject{{QStringLiteral("measurement"), measurementJson(row)}});
    return ApiReply::success(QJsonObject{{QStringLiteral("measurements"), measurements},
                                         {QStringLiteral("data_nums"), measurements.size()}});
}
