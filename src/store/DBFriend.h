#pragma once

#include "people/rules/Friend.h"
#include "store/RelationTable.h"

// The account's friends, one row per server user id, written from server dictionaries.
class DBFriend : private RelationTable
{
public:
    DBFriend();

    static QVariantList paramsWithOutNullValue(const Friend& person);
    bool checkFriendRepeatabilityWithclubId(const QVariant& userId) const;
    void saveFriendInfo(const QVariantMap& dic);
    void updateFriendInfo(const QVariantMap& dic);
    // The server's whole list: those not on it are deleted, the others saved, in one transaction.
    void saveFriendList(const QList<Friend>& friends);
    QList<Friend> getAllFriends() const;
    void deleteFriendWithFriendId(const QString& userId);
    void updateRemarkWithNewRemark(const QString& remark, const QString& userId);
    void updateSignWithNewSign(const QString& sign, const QString& userId);
    // Keeps only the friends on the server's list.
    void deleteFriendWithArrayFriendId(const QVariantList& friends);

private:
    // The row's texts, column by column.
    static void rowOf(const Friend& person, Row& row);
};
