#pragma once

#include "community/rules/Circle.h"
#include "people/rules/Friend.h"

#include <QList>
#include <QVariant>
#include <QVariantList>

#include <optional>

// The account's relation list as the server sends it ("group_names": family, friends, experts
// and circles, each led by a heading entry) and its storing into the local User, Friend and
// Circle tables.
class RelationListReply
{
public:
    struct Lists {
        QVariantList family;  // LocalUserRecords with "usertype" and "serverID"
        QList<Friend> friends;
        QList<Circle> circles;
    };

    // The lists, or nothing when the reply lacks any of its four groups: a reply cut short
    // would otherwise read as "no relations left" and empty the tables.
    static std::optional<Lists> read(const QVariant& data);

    // In one transaction: the family list is remembered (QuenvarUserDefault::SaveBUser), every
    // local person but the owner that the server no longer lists is deleted and the others are
    // saved; friends and circles likewise by their ids.
    static void store(const Lists& lists);
};
