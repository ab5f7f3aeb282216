#include "community/rules/PartnerApplication.h"

#include "platform/foundation/NumberText.h"

#include <QRegularExpression>

namespace {

bool isEmptyText(const QString& text)
{
    return text.isEmpty();
}

} // namespace

bool PartnerApplication::isMobileNumber(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^1[0-9]{10}$"));
    return pattern.match(text).hasMatch();
}

QString PartnerApplication::firstRefusal(Kind kind, const Fields& fields)
{
    if (kind == Kind::HealthExpert && isEmptyText(fields.content))
        return QStringLiteral("请填写您的资质");
    if (kind == Kind::Institution && isEmptyText(fields.clubName))
        return QStringLiteral("请填写您的机构名称");
    if (isEmptyText(fields.name))
        return QStringLiteral("请填写您的称呼");
    if (isEmptyText(fields.tel))
        return QStringLiteral("请填写您的联系方式");
    if (!isMobileNumber(fields.tel))
        return QStringLiteral("请输入正确的手机号码！");
    if (kind == Kind::Institution && (!fields.descriptionEdited || isEmptyText(fields.content)))
        return QStringLiteral("请简单描述您的机构");
    return QString();
}

QString PartnerApplication::requestType(Kind kind)
{
    return kind == Kind::HealthExpert ? QStringLiteral("0") : QStringLiteral("1");
}

QVariantMap PartnerApplication::parameters(Kind kind, const Fields& fields, const QString& userId)
{
    QVariantMap sent{{QStringLiteral("user_id"), userId},
                     {QStringLiteral("request_type"), requestType(kind)},
                     {QStringLiteral("content"), fields.content},
                     {QStringLiteral("name"), fields.name},
                     {QStringLiteral("tel"), fields.tel}};
    if (kind == Kind::Institution)
        sent.insert(QStringLiteral("club_name"), fields.clubName);
    return sent;
}

QVariantMap PartnerApplication::handedRecord(const QVariantMap& sent, const QVariant& replyData)
{
    QVariantMap record = sent;
    record.remove(QStringLiteral("user_id"));
    const QVariantMap reply = replyData.toMap();
    const QVariant status = reply.value(QStringLiteral("check_status"));
    if (status.isValid() && !status.isNull())
        record.insert(QStringLiteral("check_status"), status);
    return record;
}

int PartnerApplication::checkStatus(const QVariantMap& record)
{
    const QVariant value = record.value(QStringLiteral("check_status"));
    if (value.typeId() == QMetaType::QString)
        return NumberText::intValue(value.toString());
    bool ok = false;
    const int status = value.toInt(&ok);
    return ok ? status : 0;
}

QList<PartnerApplication::Light> PartnerApplication::stepLights(int checkStatus)
{
    QList<Light> lights;
    for (int step = 0; step < stepCount; ++step) {
        if (checkStatus == refusedStatus)
            lights << (step == stepCount - 1 ? Light::Red : Light::Green);
        else
            lights << (step + 1 > checkStatus ? Light::Grey : Light::Green);
    }
    return lights;
}

QStringList PartnerApplication::stepTitles(int checkStatus)
{
    return {QStringLiteral("提交申请"), QStringLiteral("资料提交"), QStringLiteral("资料审核"),
            checkStatus == refusedStatus ? QStringLiteral("审核未通过") : QStringLiteral("审核通过")};
}
