#include "account/QQProfileForm.h"

std::optional<QString> QQProfileForm::refusal() const
{
    if (userName.isEmpty())
        return QStringLiteral("用户名不能为空！");
    if (birthday.isEmpty())
        return QStringLiteral("生日不能为空！");
    if (height.isEmpty())
        return QStringLiteral("身高不能为空！");
    if (sex.isEmpty())
        return QStringLiteral("性别不能为空！");
    if (!phone.isEmpty() && code.isEmpty())
        return QStringLiteral("验证码不能为空！");
    const bool codeExpected = !phone.isEmpty() || (smscode && !smscode->isEmpty());
    // A code is good only for the number it was made for.
    const bool codeAccepted = smscode && code == *smscode && (phone.isEmpty() || phone == codeNumber);
    if (codeExpected && !codeAccepted)
        return QStringLiteral("验证码错误！");
    return std::nullopt;
}

QList<QPair<QString, QString>> QQProfileForm::parameters() const
{
    QList<QPair<QString, QString>> list;
    if (!phone.isEmpty())
        list.append({QStringLiteral("login"), phone});
    if (!password.isEmpty())
        list.append({QStringLiteral("password"), password});
    list.append({QStringLiteral("qq_openid"), openId});
    list.append({QStringLiteral("account_name"), userName});
    list.append({QStringLiteral("birthday"), birthday});
    list.append({QStringLiteral("gender"), sex});
    list.append({QStringLiteral("height"), height});
    list.append({QStringLiteral("waistline"), waistline});
    list.append({QStringLiteral("hip"), hip});
    if (avatarHave)
        list.append({QStringLiteral("avatar_have_flag"), *avatarHave});
    return list;
}

QVariantMap QQProfileForm::signUpRequest() const
{
    QVariantMap request;
    for (const auto& [key, value] : parameters())
        request.insert(key, value);
    return request;
}

QString QQProfileForm::chosenSex(const QVariant& qqSex)
{
    const QString text = qqSex.toString();
    return text == QLatin1String("1") || text == QLatin1String("0") ? text : QString();
}

int QQProfileForm::keyboardOffset(OptionalField field, bool fourInch)
{
    switch (field) {
    case OptionalField::Phone:
        return fourInch ? -180 : -100;
    case OptionalField::Code:
        return fourInch ? -120 : -40;
    case OptionalField::Password:
        return fourInch ? -60 : 20;
    }
    return 0;
}
