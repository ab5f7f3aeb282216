#pragma once

#include <QString>
#include <QVariantMap>

// Making a household member the person being measured. Members are found by their local row
// id or server id, never by nick name, so two members of one name cannot be mixed up.
class HouseholdSwitch
{
public:
    // Ends visitor mode (the visitor's profile and data are deleted).
    static void endVisitorMode();
    // The member of that local row becomes the current user; false, and nothing changes, when
    // the table has no such row.
    static bool makeCurrentByLocalId(const QString& localId);
    // The local row with that server id becomes the current user and visitor mode ends; false,
    // and nothing changes, when no local row has it.
    static bool makeCurrentByServerId(const QString& serverId);
};
