#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>

// Stands in for the push-notification client: set-up, the device token, the device alias and
// the payloads it is handed. It talks to no server; it remembers what it was told.
class PushClient
{
public:
    using AliasCallback = std::function<void(int resultCode, const QSet<QString>& tags, const QString& alias)>;

    static void registerForRemoteNotificationTypes(int types);
    static void setupWithOption(const QVariantMap& launchOptions);
    static void registerDeviceToken(const QByteArray& token);
    static void handleRemoteNotification(const QVariantMap& payload);
    // The callback runs on the main queue with result code 0.
    static void setAlias(const QString& alias, AliasCallback callback);

    static bool isSetUp();
    static int registeredTypes();
    static QByteArray deviceToken();
    static QString alias();
    static int aliasRequests();

    // Forgets everything it was told, as on a fresh install (test fixtures start from here).
    static void reset();
};
