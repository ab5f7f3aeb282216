#include "platform/sdk/PushClient.h"

#include "platform/foundation/MainQueue.h"

namespace {
struct State {
    bool setUp = false;
    int types = 0;
    QByteArray token;
    QString alias;
    int aliasRequests = 0;
};
State& state()
{
    static State s;
    return s;
}
} // namespace

void PushClient::registerForRemoteNotificationTypes(int types) { state().types = types; }
void PushClient::setupWithOption(const QVariantMap&) { state().setUp = true; }
void PushClient::registerDeviceToken(const QByteArray& token) { state().token = token; }
void PushClient::handleRemoteNotification(const QVariantMap&) {}

void PushClient::setAlias(const QString& alias, AliasCallback callback)
{
    state().alias = alias;
    ++state().aliasRequests;
    if (callback)
        MainQueue::post([callback, alias] { callback(0, {}, alias); });
}

bool PushClient::isSetUp() { return state().setUp; }
int PushClient::registeredTypes() { return state().types; }
QByteArray PushClient::deviceToken() { return state().token; }
QString PushClient::alias() { return state().alias; }
int PushClient::aliasRequests() { return state().aliasRequests; }
void PushClient::reset() { state() = State(); }
