#pragma once

#include "store/SqliteDatabase.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

// The people table `User`: the account owner (id 1), family members and babies, exchanged as
// LocalUserRecord dictionaries keyed by the column names plus "id". The object keeps the person
// it last loaded as fields keyed by record key, a scratch area between reading and writing.
// The sign-in password is never stored: its column always holds "".
// Main thread only, on the shared connection.
class DBUser
{
public:
    DBUser();

    static const QStringList& columns();  // the 25 columns, in table order

    QVariant field(const QString& key) const { return m_fields.value(key); }
    void setField(const QString& key, const QVariant& value) { m_fields.insert(key, value); }

    void getDicFromResult(SqliteResultSet& result);
    void paramsFromDic(const QVariantMap& record);
    QVariantList parameters() const;
    QVariantList parametersNoRank() const;

    // Lookups. A lookup that matches no row repeats the fields as they were.
    QVariantMap findWithUid(const QString& uid);
    // The same, but nothing when the store could not be read (not when no row has the id).
    std::optional<QVariantMap> readWithUid(const QString& uid);
    QVariantMap findWithServerId(const QString& serverId);
    // Empty when no row has exactly that nick name.
    QVariantMap findWithNickName(const QString& nickName);
    QStringList findSlaveUserInfoWithUid();
    // The account owner's session key; a null QString when there is no owner.
    QString getUserSession();
    QString getUserServerID();
    QVariantList getAllUsers();
    QVariantList getAllUsersWithoutBaby();
    bool checkRepeatabilityForServerid(const QVariant& serverId);
    // Nick names compare ignoring letter case; uid 0 counts every row, else that row is left out.
    bool checkRepeatabilityForNickName(const QVariant& nickName, int uid);
    int findUserTypeWithUid(const QString& uid);
    bool isRegisteredBUser(const QString& nickName);

    // Writes.
    void saveUserInfo(const QVariantMap& record, int type);
    void mergeWithUserInfo(const QVariantMap& record);
    void mergeWithUserGoal(const QVariantMap& record);
    void mergeWithUserPassword(const QString& password, const QString& uid);
    void mergeWithUserNumber(const QVariant& rank, const QString& uid);
    void deleteOrAddQQOpenId(const QString& openId);
    void andUserName(const QString& userName, const QString& phone, const QString& password);
    void updateRemarkWithNewRemark(const QString& remark, const QString& serverId);
    // The member and his measurements that were never uploaded; uploaded ones stay.
    void deleteUserWithId(const QString& serverId);
    void deleteUserWithArrayUserId(const QVariantList& family);
    void mergePassword(const QString& password, const QString& userName);
    bool mergeWithUserSession(const QString& session, const QString& uid, const QString& serverId);
    void mergeWithUserUsername(const QString& userName, const QString& uid, const QString& accountName,
                               const QString& usernameIm);

private:
    QVariantMap recordFromFields() const;
    QVariantMap loadOne(const QString& sql, const QVariantList& arguments);
    QVariantList shortRecords(const QString& sql);
    void reattachKeptMeasurements(qint64 rowId);

    std::shared_ptr<SqliteDatabase> m_db;
    QVariantMap m_fields;
    // The measurements' stamp when they held none kept from a sign-out.
    std::optional<SqliteDatabase::WriteStamp> m_noKeptMeasurementsAt;
};
