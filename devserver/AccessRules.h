#pragma once

#include <QString>

class DevServerDatabase;

// Who may see or change whose data: the account's own household (the account and the members
// kept under it), then what a related account has opened to it. Every route that names another
// user asks here, so the rules are the same on every path.
class AccessRules
{
public:
    explicit AccessRules(DevServerDatabase& database) : m_database(database) {}

    // The account itself or one of the members kept under it.
    bool isHousehold(qint64 accountId, qint64 userId) const;
    // 0 none, 1 family, 2 friend, as `accountId` holds `otherId`.
    int relationGroup(qint64 accountId, qint64 otherId) const;
    // Whether `ownerId` opens the permission `flag` ("my_info", "my_measuring", ...) to `viewerId`.
    // Without a row of its own, only the personal profile counts as open between related accounts.
    bool opens(qint64 ownerId, qint64 viewerId, const QString& flag) const;

    bool mayReadMeasurements(qint64 accountId, qint64 userId) const;
    // Changing or deleting what a user keeps: his household alone. A relation's permissions
    // open reading, never changing.
    bool mayChange(qint64 accountId, qint64 userId) const { return isHousehold(accountId, userId); }
    // Weighing on the account's scale: its household and the family accounts related to it.
    bool mayWeigh(qint64 accountId, qint64 userId) const;
    bool mayReadProfile(qint64 accountId, qint64 userId) const;
    // Whether `managerId` made a circle `memberId` is in.
    bool managesCircleOf(qint64 managerId, qint64 memberId) const;
    // Whether `memberId` opened his personal profile to a circle `managerId` made.
    bool opensProfileToCircleOf(qint64 memberId, qint64 managerId) const;
    // Whether the scale at `mac` is bound by the account or by someone related to it.
    bool mayKnowScale(qint64 accountId, const QString& mac) const;

private:
    DevServerDatabase& m_database;
};
