#include "HistoryRoutes.h"

#include "MeasurementRoutes.h"

#include <QJsonArray>

namespace {

const QString kHistoryUserId = QStringLiteral("user_id");

} // namespace

void HistoryRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/measurements/get_history_dates.json"), &HistoryRoutes::dates);
    route(routes, "GET", QStringLiteral("v5/measurements/histories.json"), &HistoryRoutes::page);
    route(routes, "PUT", QStringLiteral("v5/measurements/delete_history.json"), &HistoryRoutes::remove);
}

std::optional<ApiReply> HistoryRoutes::refuse(const ApiRequest& request, qint64* userId, Right right)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {kHistoryUserId}))
        return refusal;
    *userId = request.value(kHistoryUserId).toLongLong();
    // The household's own history, or another account's once he has opened his measurements;
    // only the household deletes from it.
    const bool allowed = right == Right::Change ? m_access.mayChange(session.accountId, *userId)
                                                : m_access.mayReadMeasurements(session.accountId, *userId);
    if (!allowed)
        return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
    return std::nullopt;
}

ApiReply HistoryRoutes::dates(const ApiRequest& request)
{
    qint64 userId = 0;
    if (auto refusal = refuse(request, &userId, Right::Read))
        return *refusal;
    QJsonArray days;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT DISTINCT substr(local_updated_at, 1, 10) AS day FROM measurements "
                            "WHERE user_id = ? ORDER BY day DESC"),
             {userId}))
        days.append(row.value(QStringLiteral("day")).toString());
    return ApiReply::success(QJsonObject{{QStringLiteral("history_dates_ary"), days}});
}

ApiReply HistoryRoutes::page(const ApiRequest& request)
{
    qint64 userId = 0;
    if (auto refusal = refuse(request, &userId, Right::Read))
        return *refusal;
    if (auto refusal = missing(request, {QStringLiteral("current_date")}))
        return *refusal;
    const QString from = request.value(QStringLiteral("current_date")).left(10);
    QJsonArray groups;
    for (const QVariantMap& dayRow : m_context.database.rows(
             QStringLiteral("SELECT DISTINCT substr(local_updated_at, 1, 10) AS day FROM measurements "
                            "WHERE user_id = ? AND substr(local_updated_at, 1, 10) <= ? ORDER BY day DESC LIMIT ?"),
             {userId, from, kDaysPerPage})) {
        const QString day = dayRow.value(QStringLiteral("day")).toString();
        QJsonArray group{day};
        for (const QVariantMap& row : m_context.database.rows(
                 QStringLiteral("SELECT * FROM measurements WHERE user_id = ? AND substr(local_updated_at, 1, 10) = ? "
                                "ORDER BY local_updated_at DESC, id DESC"),
                 {userId, day}))
            group.append(MeasurementRoutes::measurementJson(row));
        groups.append(group);
    }
    return ApiReply::success(
        QJsonObject{{QStringLiteral("data_nums"), groups.size()}, {QStringLiteral("measurements"), groups}});
}

ApiReply HistoryRoutes::remove(const ApiRequest& request)
{
    qint64 userId = 0;
    if (auto refusal = refuse(request, &userId, Right::Change))
        return *refusal;
    if (auto refusal = missing(request, {QStringLiteral("measurement_id")}))
        return *refusal;
    const qint64 id = request.value(QStringLiteral("measurement_id")).toLongLong();
    const QVariantMap known =
        m_context.database.row(QStringLiteral("SELECT id FROM measurements WHERE id = ? AND user_id = ?"), {id, userId});
    if (known.isEmpty())
        return ApiReply::refusal(ApiReply::NotFound, QStringLiteral("该测量数据不存在！"));
    if (!m_context.database.execute(QStringLiteral("DELETE FROM measurements WHERE id = ?"), {id}))
        return failed();
    m_context.log.line(QStringLiteral("  user %1 deleted measurement %2").arg(userId).arg(id));
    return ApiReply::success(QJsonObject{});
}
