#include "store/DBUser.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/StoreTransaction.h"
#include "store/StoreSchema.h"

#include <QSet>

namespace {

const QString kId = QStringLiteral("id");
const QString kNickName = QStringLiteral("nick_name");
const QString kServerId = QStringLiteral("serverID");
const QString kPassword = QStringLiteral("password");

// What a field holds when its column or key has no value; an invalid QVariant is "nothing".
QVariant fieldDefault(const QString& key)
{
    static const QHash<QString, QVariant> defaults{
        {QStringLiteral("serverID"), NullMarker::value()},
        {QStringLiteral("gender"), NullMarker::value()},
        {QStringLiteral("infoServerid"), NullMarker::value()},
        {QStringLiteral("height"), QVariant()},
        {QStringLiteral("birthday"), QVariant()},
        {QStringLiteral("nick_name"), QVariant()},
        {QStringLiteral("phone"), QVariant()},
        {QStringLiteral("rank"), QStringLiteral("0")},
        {QStringLiteral("weight_goal"), QStringLiteral("0")},
        {QStringLiteral("current_goal_weight"), QStringLiteral("0")},
        {QStringLiteral("waistline"), QStringLiteral("0")},
        {QStringLiteral("hip"), QStringLiteral("0")},
    };
    return defaults.value(key, QStringLiteral(""));
}

bool hasValue(const QVariant& value)
{
    return value.isValid() && !NullMarker::is(value);
}


// Server ids compare in their "%d" form, so "0123" and 123 are one person.
QString serverIdKey(const QVariant& serverId)
{
    return NumberText::integer(NumberText::intValue(serverId));
}

const QStringList& shortRecordKeys()
{
    static const QStringList keys{"id", "user_name", "usertype", "serverID", "height", "gender",
                                  "birthday", "nick_name", "avatar", "account_name", "waistline",
                                  "hip", "qq_openid", "sign", "remark", "role_type", "username_im"};
    return keys;
}

// One value of the owner's row, read alone and kept until anything is written to the User table.
struct RememberedText {
    SqliteDatabase::WriteStamp stamp;
    QString text;
};

// `read` turns the query's result (a row or none) into the text; a read that failed is not kept.
template <typename Read>
QString rememberedOwnerText(SqliteDatabase& db, RememberedText& remembered, const QString& sql, Read read)
{
    static const QString table = QStringLiteral("User");
    const SqliteDatabase::WriteStamp stamp = db.writeStampOf(table);
    if (remembered.stamp == stamp)
        return remembered.text;
    SqliteResultSet rs = db.executeQuery(sql);
    const QString text = read(rs);
    const bool failed = rs.failed();
    rs.close();
    // A query that wrote (none here) changes the stamp: then nothing is kept.
    if (!failed && db.writeStampOf(table) == stamp)
        remembered = {stamp, text};
    return text;
}

} // namespace

DBUser::DBUser() : m_db(QuenvarDBManager::defaultDBManager()->dataBase()) {}

const QStringList& DBUser::columns()
{
    static const QStringList names = StoreSchema::table(QStringLiteral("User")).columnNames();
    return names;
}

void DBUser::paramsFromDic(const QVariantMap& record)
{
    for (const QString& key : columns() + QStringList{kId}) {
        const QVariant value = record.value(key);
        m_fields.insert(key, hasValue(value) ? value : fieldDefault(key));
    }
    // The sign-in password is not kept on the phone; the e-mail column mirrors the user name.
    m_fields.insert(kPassword, QStringLiteral(""));
    m_fields.insert(QStringLiteral("email"), m_fields.value(QStringLiteral("user_name")));
    m_fields.insert(QStringLiteral("phone"), QVariant());
}

void DBUser::getDicFromResult(SqliteResultSet& result)
{
    while (result.next()) {
        for (const QString& key : columns() + QStringList{kId}) {
            const QString value = result.stringForColumn(key);
            m_fields.insert(key, value.isNull() ? fieldDefault(key) : QVariant(value));
        }
        m_fields.insert(kPassword, QStringLiteral(""));
        m_fields.insert(QStringLiteral("email"), m_fields.value(QStringLiteral("user_name")));
        m_fields.insert(QStringLiteral("phone"), QVariant());
    }
    result.close();
}

QVariantList DBUser::parameters() const
{
    QVariantList values;
    for (const QString& column : columns()) {
        const QVariant value = m_fields.value(column);
        if (column == QLatin1String("rank"))
            values.append(QuenvarDB::valueToString0(value));
        else if (column == QLatin1String("weight_goal"))
            values.append(NumberText::integer(NumberText::intValue(value)));
        else
            values.append(QuenvarDB::valueToString(value));
    }
    return values;
}

QVariantList DBUser::parametersNoRank() const
{
    QVariantList values = parameters();
    values.removeAt(columns().indexOf(QStringLiteral("rank")));
    return values;
}

QVariantMap DBUser::recordFromFields() const
{
    QVariantMap record;
    const QVariantList values = parameters();
    for (int i = 0; i < columns().size(); ++i)
        record.insert(columns().at(i), values.at(i));
    const QVariant uid = m_fields.value(kId);
    if (uid.isValid())
        record.insert(kId, uid);
    return record;
}

QVariantMap DBUser::loadOne(const QString& sql, const QVariantList& arguments)
{
    SqliteResultSet rs = m_db->executeQuery(sql, arguments);
    getDicFromResult(rs);
    return recordFromFields();
}

QVariantMap DBUser::findWithUid(const QString& uid)
{
    return loadOne(QStringLiteral("SELECT * FROM User WHERE id = ?"), {uid});
}

std::optional<QVariantMap> DBUser::readWithUid(const QString& uid)
{
    SqliteResultSet rs = m_db->executeQuery(QStringLiteral("SELECT * FROM User WHERE id = ?"), {uid});
    getDicFromResult(rs);
    if (rs.failed())
        return std::nullopt;
    return recordFromFields();
}

QVariantMap DBUser::findWithServerId(const QString& serverId)
{
    return loadOne(QStringLiteral("SELECT * FROM User WHERE serverID = ?"), {serverId});
}

QVariantMap DBUser::findWithNickName(const QString& nickName)
{
    const QVariantMap record = loadOne(QStringLiteral("SELECT * FROM User WHERE nick_name = ?"), {nickName});
    const QVariant name = m_fields.value(kNickName);
    if (name.typeId() == QMetaType::QString && name.toString() == nickName)
        return record;
    return QVariantMap();
}

QStringList DBUser::findSlaveUserInfoWithUid()
{
    QStringList ids;
    SqliteResultSet rs = m_db->executeQuery(QStringLiteral("SELECT * FROM User WHERE id!=1 ORDER BY id"));
    while (rs.next())
        ids.append(rs.stringForColumn(kId));
    return ids;
}

QString DBUser::getUserSession()
{
    // Every request and every saved measurement asks, a weighing's upload three times.
    static thread_local RememberedText remembered;
    return rememberedOwnerText(*m_db, remembered,
                               QStringLiteral("SELECT terminal_user_session_key FROM User WHERE id = 1"),
                               [](SqliteResultSet& rs) {
                                   // No owner, no session: requests then leave the key out
                                   // instead of sending it empty.
                                   QString key;
                                   if (rs.next()) {
                                       key = rs.stringForColumnIndex(0);
                                       if (key.isNull())
                                           key = QStringLiteral("");
                                   }
                                   return key;
                               });
}

QString DBUser::getUserServerID()
{
    // Asked by the start's requests one after the other, as the session key is.
    static thread_local RememberedText remembered;
    return rememberedOwnerText(*m_db, remembered, QStringLiteral("SELECT serverID FROM User WHERE id = 1"),
                               [](SqliteResultSet& rs) {
                                   // As the owner's whole record gives it: no owner, or no id, is "".
                                   QVariant value;
                                   if (rs.next()) {
                                       const QString text = rs.stringForColumnIndex(0);
                                       value = text.isNull() ? fieldDefault(kServerId) : QVariant(text);
                                   }
                                   return QuenvarDB::valueToText(QuenvarDB::valueToString(value));
                               });
}

QVariantList DBUser::shortRecords(const QString& sql)
{
    QVariantList people;
    SqliteResultSet rs = m_db->executeQuery(sql);
    while (rs.next()) {
        QVariantMap person;
        for (const QString& key : shortRecordKeys()) {
            const QString value = rs.stringForColumn(key);
            if (!value.isNull())
                person.insert(key, value);
        }
        people.append(person);
    }
    return people;
}

QVariantList DBUser::getAllUsers()
{
    return shortRecords(QStringLiteral("SELECT * FROM User ORDER BY id"));
}

QVariantList DBUser::getAllUsersWithoutBaby()
{
    return shortRecords(QStringLiteral("SELECT * FROM User WHERE usertype !='3' ORDER BY id"));
}

bool DBUser::checkRepeatabilityForServerid(const QVariant& serverId)
{
    if (!hasValue(serverId))
        return false;
    SqliteResultSet rs = m_db->executeQuery(QStringLiteral("select count(*) from User where serverID = ?"),
                                            {NumberText::describe(serverId)});
    return rs.next() && rs.longLongForColumnIndex(0) != 0;
}

bool DBUser::checkRepeatabilityForNickName(const QVariant& nickName, int uid)
{
    if (!hasValue(nickName))
        return false;
    // Compared here rather than with SQLite's upper(), which folds only ASCII letters.
    const QString name = NumberText::describe(nickName);
    SqliteResultSet rs = m_db->executeQuery(QStringLiteral("SELECT id, nick_name FROM User"));
    while (rs.next()) {
        if (uid != 0 && rs.longLongForColumnIndex(0) == uid)
            continue;
        const QString other = rs.stringForColumnIndex(1);
        if (!other.isNull() && other.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int DBUser::findUserTypeWithUid(const QString& uid)
{
    SqliteResultSet rs = m_db->executeQuery(QStringLiteral("SELECT usertype FROM User WHERE id = ?"), {uid});
    return rs.next() ? NumberText::intValue(rs.stringForColumnIndex(0)) : 2;
}

bool DBUser::isRegisteredBUser(const QString& nickName)
{
    const QVariantMap record = findWithNickName(nickName);
    return record.isEmpty() || record.value(QStringLiteral("usertype")).toString() != QLatin1String("1");
}

void DBUser::saveUserInfo(const QVariantMap& record, int type)
{
    paramsFromDic(record);
    switch (type) {
    case 0:
        m_fields.insert(kId, QStringLiteral("1"));
        m_fields.insert(QStringLiteral("usertype"), QStringLiteral("0"));
        // The owner's nick name is always his account name.
        m_fields.insert(kNickName, m_fields.value(QStringLiteral("account_name")));
        break;
    case 1:
    case 2:
    case 3:
        m_fields.insert(QStringLiteral("usertype"), QString::number(type));
        break;
    default:
        break;
    }

    if (checkRepeatabilityForServerid(record.value(kServerId))) {
        mergeWithUserInfo(record);
        return;
    }

    const QVariant name = m_fields.value(kNickName);
    if (name.typeId() == QMetaType::QString && name.toString().isEmpty())
        m_fields.insert(kNickName, m_fields.value(QStringLiteral("account_name")));
    if (checkRepeatabilityForNickName(m_fields.value(kNickName), NumberText::intValue(record.value(kId))))
        return;

    static const QString insert = QStringLiteral("INSERT INTO User(%1) VALUES (%2)")
                                      .arg(columns().join(u','), QStringLiteral("?,").repeated(columns().size() - 1) + u'?');
    static const QString table = QStringLiteral("User");
    if (m_db->executeUpdateOf(table, insert, parameters()))
        reattachKeptMeasurements(m_db->lastInsertRowId());
}

void DBUser::reattachKeptMeasurements(qint64 rowId)
{
    // Measurements the sign-out wipe kept because they were never uploaded find their person
    // again by server id.
    const qint64 serverId = NumberText::integerValue(m_fields.value(kServerId));
    if (serverId <= 0)
        return;
    static const QString table = QStringLiteral("Data");
    // The update reads every measurement. A family list saves its members one after the other,
    // and most phones keep none from a sign-out: once none was found, the measurements are not
    // read again until they change.
    const SqliteDatabase::WriteStamp stamp = m_db->writeStampOf(table);
    if (m_noKeptMeasurementsAt && *m_noKeptMeasurementsAt == stamp)
        return;
    if (!m_db->hasRow(QStringLiteral("SELECT 1 FROM Data WHERE userid = '0' AND serverID = '0' LIMIT 1"), {})) {
        m_noKeptMeasurementsAt = stamp;
        return;
    }
    m_noKeptMeasurementsAt.reset();
    m_db->executeUpdateOf(table,
                          QStringLiteral("UPDATE Data SET userid = ? WHERE userid = '0' AND serverID = '0' "
                                         "AND CAST(user_serverID AS INTEGER) = ?"),
                          {QString::number(rowId), serverId});
}

void DBUser::mergeWithUserInfo(const QVariantMap& record)
{
    const QString key = serverIdKey(record.value(kServerId));
    paramsFromDic(record);
    // A row that already holds every value, as SQLite would store it (the column's own
    // comparison converts a number as its storing would), is left as it is: a download of the
    // family list finds most members unchanged. Written once, as a write of User alone.
    static const QString sql = [] {
        QStringList assignments;
        QStringList differences;
        int parameter = 0;
        for (const QString& column : columns()) {
            if (column == QLatin1String("rank"))
                continue;
            ++parameter;
            assignments.append(QStringLiteral("%1 = ?%2").arg(column).arg(parameter));
            differences.append(QStringLiteral("%1 IS NOT ?%2").arg(column).arg(parameter));
        }
        return QStringLiteral("UPDATE User SET %1 WHERE serverID = ?%2 AND (%3)")
            .arg(assignments.join(QStringLiteral(", ")))
            .arg(parameter + 1)
            .arg(differences.join(QStringLiteral(" OR ")));
    }();
    static const QString table = QStringLiteral("User");
    m_db->executeUpdateOf(table, sql, parametersNoRank() << key);
}

void DBUser::mergeWithUserGoal(const QVariantMap& record)
{
    m_db->executeUpdate(
        QStringLiteral("UPDATE User SET current_goal_weight = ?, weight_goal = ?, weight_goal_date = ? WHERE id = ?"),
        {QuenvarDB::valueToString(record.value(QStringLiteral("current_goal_weight"))),
         QuenvarDB::valueToString(record.value(QStringLiteral("weight_goal"))),
         QuenvarDB::valueToString(record.value(QStringLiteral("weight_goal_date"))),
         QuenvarDB::valueToText(record.value(kId))});
}

void DBUser::mergeWithUserPassword(const QString&, const QString& uid)
{
    // A changed password is not kept either; an old one left by an earlier build goes.
    m_db->executeUpdate(QStringLiteral("UPDATE User SET password = '' WHERE id = ?"), {uid});
}

void DBUser::mergeWithUserNumber(const QVariant& rank, const QString& uid)
{
    m_db->executeUpdate(QStringLiteral("UPDATE User SET rank = ? WHERE id = ?"), {QuenvarDB::nilFilter(rank), uid});
}

void DBUser::deleteOrAddQQOpenId(const QString& openId)
{
    m_db->executeUpdate(QStringLiteral("UPDATE User SET qq_openid = ? WHERE id = '1'"), {openId});
}

void DBUser::andUserName(const QString& userName, const QString& phone, const QString&)
{
    m_db->executeUpdate(QStringLiteral("UPDATE User SET user_name = ?, phone = ?, password = '' WHERE id = '1'"),
                        {userName, phone});
}

void DBUser::updateRemarkWithNewRemark(const QString& remark, const QString& serverId)
{
    m_db->executeUpdate(QStringLiteral("UPDATE User SET remark = ? WHERE serverID = ?"), {remark, serverId});
}

void DBUser::deleteUserWithId(const QString& serverId)
{
    // His measurements never uploaded go with him: the server refuses them for good once he is
    // no member, and they would ride along with every later upload.
    const StoreTransaction batch(m_db);
    QStringList localIds;
    SqliteResultSet rs = m_db->executeQuery(QStringLiteral("SELECT id FROM User WHERE serverID = ?"), {serverId});
    while (rs.next())
        localIds.append(QString::number(rs.longLongForColumnIndex(0)));
    for (const QString& localId : localIds)
        m_db->executeUpdate(QStringLiteral("DELETE FROM Data WHERE userid = ? AND serverID = '0'"), {localId});
    m_db->executeUpdate(QStringLiteral("DELETE FROM User WHERE serverID = ?"), {serverId});
}

void DBUser::deleteUserWithArrayUserId(const QVariantList& family)
{
    QSet<QString> kept;
    for (const QVariant& member : family)
        kept.insert(serverIdKey(member.toMap().value(kServerId)));
    const StoreTransaction batch(m_db);
    for (const QVariant& row : getAllUsers()) {
        const QVariantMap person = row.toMap();
        if (NumberText::intValue(person.value(kId)) == 1)
            continue;
        const QString key = serverIdKey(person.value(kServerId));
        if (!kept.contains(key))
            deleteUserWithId(key);
    }
}

void DBUser::mergePassword(const QString&, const QString& userName)
{
    m_db->executeUpdate(QStringLiteral("UPDATE User SET password = '' WHERE user_name = ?"), {userName});
}

bool DBUser::mergeWithUserSession(const QString& session, const QString& uid, const QString& serverId)
{
    return m_db->executeUpdate(
        QStringLiteral("UPDATE User SET terminal_user_session_key = ?, serverID = ? WHERE id = ?"),
        {session, serverId, uid});
}

void DBUser::mergeWithUserUsername(const QString& userName, const QString& uid, const QString& accountName,
                                   const QString& usernameIm)
{
    m_db->executeUpdate(
        QStringLiteral("UPDATE User SET user_name = ?, account_name = ?, username_im = ? WHERE id = ?"),
        {userName, accountName, usernameIm, uid});
}
