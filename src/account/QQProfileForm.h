#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <optional>

// The new QQ user's profile: its values checked in the screen's order (the first failure wins)
// and turned into the QQ sign-up request. Phone, code and password are optional together; a
// code is checked only when one is expected.
class QQProfileForm
{
public:
    QString userName;
    QString birthday;
    QString height;
    QString sex;  // "1" male, "0" female, empty until chosen
    QString phone;
    QString code;
    std::optional<QString> smscode;  // the code the verification road accepts, if any
    QString codeNumber;              // the number that code was made for
    QString password;
    QString openId;
    QString waistline = QStringLiteral("0");
    QString hip = QStringLiteral("0");
    std::optional<QString> avatarHave;  // left out of the request until a picture was saved

    // The alert text of the first failed check, or nothing.
    std::optional<QString> refusal() const;
    // "login" and "password" only when typed, then "qq_openid", "account_name", "birthday",
    // "gender", "height", "waistline", "hip" and "avatar_have_flag" when set.
    QList<QPair<QString, QString>> parameters() const;
    QVariantMap signUpRequest() const;

    // The stored QQ sex chooses for the user: "1" male, "0" female, anything else nothing.
    static QString chosenSex(const QVariant& qqSex);

    // The form's optional fields lift the form so they clear the keyboard: the content offset
    // becomes the optional section's top plus this.
    enum class OptionalField { Phone, Code, Password };
    static int keyboardOffset(OptionalField field, bool fourInch);
};
