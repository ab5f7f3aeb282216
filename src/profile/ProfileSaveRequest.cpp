#include "profile/ProfileSaveRequest.h"

#include "platform/foundation/NumberText.h"

ProfileSaveRequest::Outcome ProfileSaveRequest::build(const Form& form)
{
    if (form.name.isEmpty())
        return {{}, form.usertype == QLatin1String("0") ? QStringLiteral("用户名不能为空") : QStringLiteral("昵称不能为空")};
    if (!form.birthday)
        return {{}, QStringLiteral("生日不能为空!")};
    if (!form.height)
        return {{}, QStringLiteral("身高不能为空!")};
    if (form.gender == -1)
        return {{}, QStringLiteral("性别不能为空!")};

    QVariantMap request;
    request.insert(QStringLiteral("nick_name"), form.name);
    request.insert(QStringLiteral("birthday"), *form.birthday);
    request.insert(QStringLiteral("height"), *form.height);
    request.insert(QStringLiteral("avatar_have_flag"), form.avatarHave);
    request.insert(QStringLiteral("gender"), NumberText::integer(form.gender));
    if (!form.sessionKey.isEmpty())
        request.insert(QStringLiteral("terminal_user_session_key"), form.sessionKey);
    request.insert(QStringLiteral("usertype"), form.usertype);
    request.insert(QStringLiteral("waistline"), NumberText::integer(form.waist));
    request.insert(QStringLiteral("hip"), NumberText::integer(form.hip));
    request.insert(QStringLiteral("sign"), form.sign);
    if (!form.edited.isEmpty()) {
        request.insert(QStringLiteral("infoServerid"), form.edited.value(QStringLiteral("infoServerid")));
        request.insert(QStringLiteral("serverID"), form.edited.value(QStringLiteral("serverID")));
    }
    return {request, QString()};
}

double ProfileSaveRequest::heightInMetres(const QString& height)
{
    return NumberText::doubleValue(NumberText::format("%.2f", NumberText::floatValue(height) / 100.0));
}
