#include "app/PushMessageRouter.h"

#include "app/NotificationAlertQueue.h"
#include "app/PlanPushTargets.h"
#include "app/RootScreenChoice.h"
#include "platform/sdk/PushClient.h"
#include "store/QuenvarUserDefault.h"
#include "ui/ChatMessageNotification.h"

bool PushMessageRouter::isChatNotice(const QString& text)
{
    return text.startsWith(QLatin1String("[Telvoria]")) || text == QStringLiteral("您有一条新消息");
}

QString PushMessageRouter::alertText(const QVariantMap& payload)
{
    const QVariant alert = payload.value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert"));
    if (alert.typeId() == QMetaType::QVariantMap)
        return alert.toMap().value(QStringLiteral("body")).toString();
    return alert.toString();
}

void PushMessageRouter::didReceiveRemoteNotification(const QVariantMap& payload, bool active,
                                                     const FetchCompletion& completion)
{
    PushClient::handleRemoteNotification(payload);
    if (completion)
        completion(FetchResult::NewData);

    if (active) {
        const QString text = alertText(payload);
        if (!isChatNotice(text))
            NotificationAlertQueue::show(text);
        return;
    }

    QuenvarUserDefault::SaveVistorUser(std::nullopt);
    QuenvarUserDefault::SaveVistorData(std::nullopt);
    if (QuenvarUserDefault::GetCurrentUser().isEmpty())
        return;
    RootScreenChoice::restoreAccountOwner();
    routePushCode(payload.value(QStringLiteral("push_code")).toString());
}

bool PushMessageRouter::didReceiveLocalNotification(const LocalNotification& notification)
{
    if (isChatNotice(notification.alertBody))
        return false;
    const QString chatKind = ChatMessageNotification::chatNoticeKey();
    if (notification.userInfo.contains(chatKind))
        NotificationAlertQueue::showInPlaceOfItsKind(notification.alertBody, chatKind);
    else
        NotificationAlertQueue::show(notification.alertBody);
    return true;
}

void PushMessageRouter::routePushCode(const QString& code)
{
    if (code == QLatin1String("measurement"))
        PlanPushTargets::getFiveMeasurementData();
    else if (code == QLatin1String("current_plan") || code == QLatin1String("day_complete"))
        PlanPushTargets::getTodayPlanDetailsWithCode(code);
    else if (PlanPushTargets::phaseTypeForCode(code) != 0)
        PlanPushTargets::getPlanStepReportDataWithCode(code);
}
