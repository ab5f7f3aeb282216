#include "account/RegistrationForm.h"

#include "platform/foundation/NumberText.h"

std::optional<QString> RegistrationForm::refusalKey() const
{
    if (phone.isEmpty())
        return QStringLiteral("RegisterViewController_numberIsEmpty");
    if (code.isEmpty())
        return QStringLiteral("RegisterViewController_codeIsEmpty");
    if (!acceptedCode || code != *acceptedCode)
        return QStringLiteral("RegisterViewController_codeIsError");
    if (userName.isEmpty())
        return QStringLiteral("RegisterViewController_usernameIsEmpty");
    if (birthday.isEmpty())
        return QStringLiteral("RegisterViewController_birthdayIsEmpty");
    if (height.isEmpty())
        return QStringLiteral("RegisterViewController_heightIsEmpty");
    if (!agreementAccepted)
        return QStringLiteral("RegisterViewController_profileIsEmpty");
    if (gender == -1)
        return QStringLiteral("RegisterViewController_genderIsEmpty");
    return std::nullopt;
}

QVariantMap RegistrationForm::signUpRequest() const
{
    return {{QStringLiteral("user_name"), phone},
            {QStringLiteral("account_name"), userName},
            {QStringLiteral("birthday"), birthday},
            {QStringLiteral("height"), height},
            {QStringLiteral("password"), password},
            {QStringLiteral("avatar_have_flag"), avatarHave},
            {QStringLiteral("gender"), NumberText::integer(gender)},
            {QStringLiteral("waistline"), NumberText::integer(waist)},
            {QStringLiteral("hip"), NumberText::integer(hip)}};
}
