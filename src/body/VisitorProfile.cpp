#include "body/VisitorProfile.h"

QString VisitorProfile::refusal(const QString& birthday, const QString& height, int sex)
{
    if (birthday.isEmpty())
        return QStringLiteral("生日不能为空!");
    if (height.isEmpty())
        return QStringLiteral("身高不能为空!");
    if (sex != 0 && sex != 1)
        return QStringLiteral("性别不能为空!");
    return QString();
}

QVariantMap VisitorProfile::make(const QString& birthday, const QString& height, int sex, int waist, int hip)
{
    return {{QStringLiteral("user_name"), QStringLiteral("亲，账户？快去注册吧！")},
            {QStringLiteral("nick_name"), QStringLiteral("访客")},
            {QStringLiteral("birthday"), birthday},
            {QStringLiteral("height"), height},
            {QStringLiteral("gender"), QString::number(sex)},
            {QStringLiteral("avatar"), QString()},
            {QStringLiteral("usertype"), QStringLiteral("1")},
            {QStringLiteral("waistline"), QString::number(waist)},
            {QStringLiteral("hip"), QString::number(hip)}};
}
