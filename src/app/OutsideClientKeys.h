#pragma once

#include <QString>

// The app's registrations with the outside services. Each is a setting (command line, then
// environment) whose default is a placeholder of the right form; none is a real key.
class OutsideClientKeys
{
public:
    static QString weChatAppId();      // --wechat-app-id, QUENVAR_WECHAT_APP_ID
    static QString weiboAppKey();      // --weibo-app-key, QUENVAR_WEIBO_APP_KEY
    static QString qqAppId();          // --qq-app-id, QUENVAR_QQ_APP_ID
    static QString smsAppKey();        // --sms-app-key, QUENVAR_SMS_APP_KEY
    static QString smsAppSecret();     // --sms-app-secret, QUENVAR_SMS_APP_SECRET
    static QString analyticsAppKey();  // --analytics-app-key, QUENVAR_ANALYTICS_APP_KEY
    static QString messagingAppKey();  // --messaging-app-key, QUENVAR_MESSAGING_APP_KEY

    // The push certificate the messaging client is registered with.
    static QString messagingPushCertificateName();  // "quenvarPush"
};
