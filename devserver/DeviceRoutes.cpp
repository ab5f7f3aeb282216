#include "DeviceRoutes.h"

#include <QDateTime>

namespace {
const QString kMac = QStringLiteral("mac");

// Addresses are kept in upper case, as the phone compares them.
QString addressOf(const ApiRequest& request)
{
    return request.value(kMac).trimmed().toUpper();
}
} // namespace

void DeviceRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "POST", QStringLiteral("v5/commons/save_device.json"), &DeviceRoutes::saveDevice);
    route(routes, "PUT", QStringLiteral("v5/commons/delete_device.json"), &DeviceRoutes::deleteDevice);
    route(routes, "GET", QStringLiteral("v5/commons/get_scale_type_for_mac.json"), &DeviceRoutes::scaleTypeForMac);
}

ApiReply DeviceRoutes::saveDevice(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {kMac, QStringLiteral("scale_type")}))
        return *refusal;
    bool isNumber = false;
    const int scaleType = request.value(QStringLiteral("scale_type")).toInt(&isNumber);
    if (!isNumber)
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    const QString mac = addressOf(request);
    const QVariantList key{session.accountId, mac};
    const QVariantMap existing = m_context.database.row(QStringLiteral("SELECT * FROM devices WHERE user_id = ? AND mac = ?"), key);
    bool saved;
    if (existing.isEmpty()) {
        saved = m_context.database.execute(
            QStringLiteral("INSERT INTO devices (user_id, mac, scale_type, actual_scale_type, demo, created_at) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {session.accountId, mac, scaleType, scaleType, request.text(QStringLiteral("demo")),
             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    } else {
        // A rename keeps the type unless the phone has learned it since.
        saved = m_context.database.execute(
            QStringLiteral("UPDATE devices SET scale_type = ?, actual_scale_type = ?, demo = ? WHERE user_id = ? AND mac = ?"),
            {scaleType, scaleType, request.text(QStringLiteral("demo")), session.accountId, mac});
    }
    if (!saved)
        return failed();
    m_context.log.line(QStringLiteral("  account %1 bound the scale %2 (type %3)").arg(session.accountId).arg(mac).arg(scaleType));
    return ApiReply::success(AccountRecords::deviceJson(m_context.database.row(
        QStringLiteral("SELECT * FROM devices WHERE user_id = ? AND mac = ?"), key)));
}

ApiReply DeviceRoutes::deleteDevice(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {kMac}))
        return *refusal;
    if (!m_context.database.execute(QStringLiteral("DELETE FROM devices WHERE user_id = ? AND mac = ?"),
                                    {session.accountId, addressOf(request)}))
        return failed();
    return ApiReply::success();
}

ApiReply DeviceRoutes::scaleTypeForMac(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {kMac}))
        return *refusal;
    // A scale's type tells who bound it: only the binder's own circle learns it.
    const QString mac = addressOf(request);
    const QVariantMap known = m_access.mayKnowScale(session.accountId, mac)
                                  ? m_context.database.row(QStringLiteral("SELECT scale_type FROM devices WHERE mac = ? "
                                                                          "ORDER BY created_at DESC LIMIT 1"),
                                                           {mac})
                                  : QVariantMap();
    const QJsonValue type = known.isEmpty() ? QJsonValue(QJsonValue::Null)
                                            : QJsonValue(known.value(QStringLiteral("scale_type")).toLongLong());
    return ApiReply::success(QJsonObject{{QStringLiteral("scale_type"), type}});
}
