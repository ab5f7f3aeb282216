#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

class PurviewRows;

// The parameters of the requests between two accounts, from the account owner's local record
// (row "1") and what the screen shows. Server ids and role types travel as decimal texts.
class RelationRequests
{
public:
    // Whether a typed or shown account name is the owner himself: his account name, user name,
    // phone or e-mail, compared exactly. Empty values of the record match nothing.
    static bool isOwnAccount(const QString& account, const QVariantMap& owner);

    // The relation request of the my page's add panel: kind 1 family, 2 friend.
    static QVariantMap panelRequest(const QString& account, const QVariantMap& owner, int kind);
    static QVariantMap addPageRequest(const QString& account, const QVariantMap& owner, int kind,
                                      const PurviewRows& rows);
    // The friend request of another user's profile page: his "username", else his
    // "account_name"; empty when he has neither.
    static QString accountToAsk(const QVariantMap& shownUser);
    static QVariantMap profileFriendRequest(const QVariantMap& shownUser, const QVariantMap& owner);

    // Answers to a family or friend request (with every flag of the request) and to an
    // application to join a circle. `agree` "1" or "0".
    static QVariantMap requestAnswer(const QVariantMap& owner, const QString& agree, const QString& messageId,
                                     const QVariantList& purview);
    static QVariantMap circleAnswer(const QVariantMap& owner, const QString& agree, const QString& messageId);

    // The permission entries between the owner and another user, and their change. A family
    // member's change takes the same form as a friend's, as the view request that filled the
    // page does.
    static QVariantMap purviewView(const QVariantMap& owner, const QString& otherServerId);
    static QVariantMap purviewChange(const QVariantMap& owner, const QString& otherServerId, const PurviewRows& rows);

    static QString ownerServerId(const QVariantMap& owner);
    static QString ownerRoleType(const QVariantMap& owner);  // "0" when missing
};
