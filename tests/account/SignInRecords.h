#pragma once

#include "platform/foundation/NullMarker.h"

#include <QVariantList>
#include <QVariantMap>

// A sign-in reply's "user" as the server sends it.
inline QVariantMap signInRecord(const QVariantList& devices = {}, int roleType = 0, const QVariant& birthday = "1990-05-06")
{
    return {{"id", 1024},
            {"user_name", "13800138000"},
            {"terminal_user_session_key", "s3ss10n-k3y"},
            {"username_im", "im1024"},
            {"password_im", "im-secret"},
            {"role_type", roleType},
            {"qq_openid", ""},
            {"devices", devices},
            {"user_profile",
             QVariantMap{{"id", 77},
                         {"account_name", "王小明"},
                         {"nick_name", "小明"},
                         {"height", 172},
                         {"gender", 1},
                         {"birthday", birthday},
                         {"waistline", 80},
                         {"hip", 90},
                         {"user", QVariantMap{{"id", 1024}, {"user_name", "13800138000"}}}}}};
}

inline QVariantMap device(const QString& mac)
{
    return {{"mac", mac}, {"scale_type", "2"}};
}
