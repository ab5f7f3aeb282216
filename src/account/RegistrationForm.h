#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The registration screen's values, checked in the screen's order (the first failure wins) and
// turned into the sign-up request. The typed code is checked against the accepted one only; it
// is not sent.
class RegistrationForm
{
public:
    QString phone;
    QString code;
    std::optional<QString> acceptedCode;  // the code the verification road sent or confirmed
    QString password;
    QString userName;
    QString birthday;
    QString height;
    bool agreementAccepted = true;
    int gender = -1;  // 1 male, 0 female, -1 none
    int waist = 0;
    int hip = 0;
    QString avatarHave = QStringLiteral("0");

    // The localisation key of the first failed check, or nothing.
    std::optional<QString> refusalKey() const;
    // "user_name", "account_name", "birthday", "height", "password", "avatar_have_flag",
    // "gender", "waistline", "hip".
    QVariantMap signUpRequest() const;
};
