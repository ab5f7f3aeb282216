#pragma once

#include <QString>
#include <QVariantMap>

// Who the measuring screen measures.
class CurrentUser
{
public:
    // The visitor's profile while one is stored, else the current user's record.
    static QVariantMap getCurrentUserInfo();
    // The current user's local row id; found by nick name when the current-user file has no
    // "id"; a null QString when neither names a row.
    static QString getUserID();
    // Whether `user` is the person the screen shows: same server id, by integer value.
    static bool isShownUser(const QVariantMap& user);
};
