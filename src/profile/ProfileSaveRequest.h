#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// What the profile form sends to save a person: the form's values checked in the form's order
// and turned into the request's strings. A failed check names the message to show.
class ProfileSaveRequest
{
public:
    struct Form {
        QString name;                   // the name field
        std::optional<QString> birthday;
        std::optional<QString> height;  // whole centimetres
        int gender = -1;                // 1 male, 0 female, -1 none
        int waist = 0;
        int hip = 0;
        QString avatarHave = QStringLiteral("0");
        QString usertype;
        QString sign;
        QString sessionKey;             // the account owner's, empty when none
        // The edited record; empty when a person is added.
        QVariantMap edited;
    };

    struct Outcome {
        QVariantMap request;  // empty when a check failed
        QString refusal;      // the message of the failed check
    };

    // Name, birthday, height and gender, in this order; the duplicate-name check is the
    // caller's, since it needs the User table.
    static Outcome build(const Form& form);
    static QString duplicateNameMessage() { return QStringLiteral("亲，昵称已存在了哦！"); }

    // The height sample in metres, as "%.2f" of the centimetres over 100 read back.
    static double heightInMetres(const QString& height);
};
