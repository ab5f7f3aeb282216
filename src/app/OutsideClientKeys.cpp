#include "app/OutsideClientKeys.h"

#include "api/QuenvarClient.h"
#include "platform/foundation/AppSettings.h"

QString OutsideClientKeys::weChatAppId()
{
    return AppSettings::value(QStringLiteral("wechat-app-id"), QStringLiteral("QUENVAR_WECHAT_APP_ID"),
                              QStringLiteral("wx0a1b2c3d4e5f6a7b"));
}

QString OutsideClientKeys::weiboAppKey()
{
    return AppSettings::value(QStringLiteral("weibo-app-key"), QStringLiteral("QUENVAR_WEIBO_APP_KEY"),
                              QStringLiteral("3619802574"));
}

QString OutsideClientKeys::qqAppId()
{
    return QuenvarClient::qqAppId();
}

QString OutsideClientKeys::smsAppKey()
{
    return AppSettings::value(QStringLiteral("sms-app-key"), QStringLiteral("QUENVAR_SMS_APP_KEY"),
                              QStringLiteral("5e0a7c3b19d4"));
}

QString OutsideClientKeys::smsAppSecret()
{
    return AppSettings::value(QStringLiteral("sms-app-secret"), QStringLiteral("QUENVAR_SMS_APP_SECRET"),
                              QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0"));
}

QString OutsideClientKeys::analyticsAppKey()
{
    return AppSettings::value(QStringLiteral("analytics-app-key"), QStringLiteral("QUENVAR_ANALYTICS_APP_KEY"),
                              QStringLiteral("5a1b2c3d4e5f60718293a4b5"));
}

QString OutsideClientKeys::messagingAppKey()
{
    return AppSettings::value(QStringLiteral("messaging-app-key"), QStringLiteral("QUENVAR_MESSAGING_APP_KEY"),
                              QStringLiteral("quenvar#quenvar"));
}

QString OutsideClientKeys::messagingPushCertificateName()
{
    return QStringLiteral("quenvarPush");
}
