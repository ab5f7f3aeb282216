#include "AccountRecords.h"

#include "AccessRules.h"
#include "ApiRequest.h"
#include "Credentials.h"
#include "DevServerContext.h"

#include <QDateTime>

namespace {

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString textOf(const QVariant& value)
{
    return value.isValid() ? value.toString() : QStringLiteral("");
}

} // namespace

const QStringList& AccountRecords::profileKeys()
{
    static const QStringList keys = {
        QStringLiteral("account_name"), QStringLiteral("nick_name"), QStringLiteral("gender"),
        QStringLiteral("height"), QStringLiteral("birthday"), QStringLiteral("waistline"),
        QStringLiteral("hip"), QStringLiteral("weight_goal"), QStringLiteral("weight_goal_date"),
        QStringLiteral("current_goal_weight"), QStringLiteral("sign"), QStringLiteral("category_type")};
    return keys;
}

QVariantMap AccountRecords::userRow(qint64 userId) const
{
    return m_context.database.row(QStringLiteral("SELECT * FROM users WHERE id = ?"), {userId});
}

QVariantMap AccountRecords::userByLogin(const QString& login) const
{
    return m_context.database.row(QStringLiteral("SELECT * FROM users WHERE login = ?"), {login});
}

QVariantMap AccountRecords::userByOpenId(const QString& openId) const
{
    return m_context.database.row(QStringLiteral("SELECT * FROM users WHERE qq_openid = ?"), {openId});
}

bool AccountRecords::belongsToAccount(qint64 accountId, qint64 userId) const
{
    return AccessRules(m_context.database).isHousehold(accountId, userId);
}

qint64 AccountRecords::createUser(const QString& login, const QString& password, const QString& openId,
                                  qint64 ownerId, const ApiRequest& profile)
{
    DevServerDatabase& db = m_context.database;
    const bool created = db.execute(
        QStringLiteral("INSERT INTO users (login, password_hash, qq_openid, owner_id, created_at) VALUES (?, ?, ?, ?, ?)"),
        {login.isEmpty() ? QVariant() : QVariant(login),
         password.isEmpty() ? QVariant() : QVariant(Credentials::hashPassword(password)),
         openId.isEmpty() ? QVariant() : QVariant(openId), ownerId > 0 ? QVariant(ownerId) : QVariant(), now()});
    if (!created)
        return 0;
    const qint64 userId = db.lastInsertId();
    if (!db.execute(QStringLiteral("INSERT INTO profiles (user_id) VALUES (?)"), {userId}))
        return 0;
    return updateProfile(userId, profile) ? userId : 0;
}

bool AccountRecords::updateProfile(qint64 userId, const ApiRequest& request)
{
    for (const QString& key : profileKeys()) {
        if (!request.has(key))
            continue;
        // Column names come from the fixed list above, never from the request.
        if (!m_context.database.execute(QStringLiteral("UPDATE profiles SET %1 = ? WHERE user_id = ?").arg(key),
                                        {request.value(key), userId}))
            return false;
    }
    return true;
}

bool AccountRecords::setAvatar(qint64 userId, const QString& key)
{
    return m_context.database.execute(QStringLiteral("UPDATE profiles SET avatar = ? WHERE user_id = ?"), {key, userId});
}

QJsonObject AccountRecords::profileJson(qint64 userId) const
{
    const QVariantMap profile = m_context.database.row(QStringLiteral("SELECT * FROM profiles WHERE user_id = ?"), {userId});
    const QVariantMap user = userRow(userId);
    QJsonObject json;
    json.insert(QStringLiteral("id"), profile.value(QStringLiteral("id")).toLongLong());
    json.insert(QStringLiteral("user_id"), userId);
    for (const QString& key : profileKeys())
        json.insert(key, textOf(profile.value(key)));
    json.insert(QStringLiteral("avatar"), m_context.addressOf(textOf(profile.value(QStringLiteral("avatar")))));
    json.insert(QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), userId},
                                                    {QStringLiteral("user_name"), textOf(user.value(QStringLiteral("login")))}});
    return json;
}

QJsonObject AccountRecords::deviceJson(const QVariantMap& row)
{
    return QJsonObject{{QStringLiteral("mac"), textOf(row.value(QStringLiteral("mac")))},
                       {QStringLiteral("created_at"), textOf(row.value(QStringLiteral("created_at")))},
                       {QStringLiteral("scale_type"), row.value(QStringLiteral("scale_type")).toLongLong()},
                       {QStringLiteral("actual_scale_type"), row.value(QStringLiteral("actual_scale_type")).toLongLong()},
                       {QStringLiteral("demo"), textOf(row.value(QStringLiteral("demo")))}};
}

QJsonArray AccountRecords::devicesJson(qint64 accountId) const
{
    QJsonArray devices;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT * FROM devices WHERE user_id = ? ORDER BY created_at, rowid"), {accountId}))
        devices.append(deviceJson(row));
    return devices;
}

QString AccountRecords::chatAccountOfUser(qint64 userId)
{
    return QStringLiteral("quenvar%1").arg(userId);
}

qint64 AccountRecords::userOfChatAccount(const QString& chatAccount)
{
    static const QLatin1String prefix("quenvar");
    if (!chatAccount.startsWith(prefix))
        return 0;
    const QStringView digits = QStringView(chatAccount).mid(prefix.size());
    if (digits.isEmpty() || digits.size() > 18)
        return 0;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return 0;
    return digits.toLongLong();
}

QString AccountRecords::chatAccountOfExpert(qint64 expertId)
{
    // Experts are numbered apart from accounts: their names must never meet.
    return QStringLiteral("quenvarexpert%1").arg(expertId);
}

QJsonObject AccountRecords::userJson(qint64 userId, const QString& sessionKey) const
{
    const QVariantMap user = userRow(userId);
    QJsonObject json;
    json.insert(QStringLiteral("id"), userId);
    json.insert(QStringLiteral("user_name"), textOf(user.value(QStringLiteral("login"))));
    if (!sessionKey.isEmpty())
        json.insert(QStringLiteral("terminal_user_session_key"), sessionKey);
    json.insert(QStringLiteral("qq_openid"), textOf(user.value(QStringLiteral("qq_openid"))));
    json.insert(QStringLiteral("openid_flag"), 1);
    json.insert(QStringLiteral("role_type"), user.value(QStringLiteral("role_type")).toLongLong());
    json.insert(QStringLiteral("remark"), textOf(user.value(QStringLiteral("remark"))));
    json.insert(QStringLiteral("username_im"), chatAccountOfUser(userId));
    json.insert(QStringLiteral("password_im"), Credentials::chatPassword(m_context.secretKey, userId));
    const QJsonObject profile = profileJson(userId);
    json.insert(QStringLiteral("sign"), profile.value(QStringLiteral("sign")));
    json.insert(QStringLiteral("user_profile"), profile);
    json.insert(QStringLiteral("devices"), devicesJson(userId));
    return json;
}
