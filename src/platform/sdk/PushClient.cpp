#include "platform/sdk/PushClient.h"

#include "platform/foundation/MainQueue.h"

namespace {
struct PushState {
    bool setUp = false;
    int types = 0;
    QByteArray token;
    QString alias;
    int aliasRequests = 0;
};
PushState& pushState()
{
    static PushState s;
    return s;
}
} // namespace

void PushClient::registerForRemoteNotificationTypes(int types) { pushState().types = types; }
void PushClient::setupWithOption(const QVariantMap&) { pushState().setUp = true; }
void PushClient::registerDeviceToken(const QByteArray& token) { pushState().token = token; }
void PushClient::handleRemoteNotification(const QVariantMap&) {}

void PushClient::setAlias(const QString& alias, AliasCallback callback)
{
    pushState().alias = alias;
    ++pushState().aliasRequests;
    if (callback)
        MainQueue::post([callback, alias] { callback(0, {}, alias); });
}

bool PushClient::isSetUp() { return pushState().setUp; }
int PushClient::registeredTypes() { return pushState().types; }
QByteArray PushClient::deviceToken() { return pushState().token; }
QString PushClient::alias() { return pushState().alias; }
int PushClient::aliasRequests() { return pushState().aliasRequests; }
void PushClient::reset() { pushState() = PushState(); }
