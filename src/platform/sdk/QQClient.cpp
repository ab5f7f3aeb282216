#include "platform/sdk/QQClient.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/MainQueue.h"
#include "platform/sdk/QQAccessToken.h"
#include "platform/sdk/SdkLog.h"

#include <QUuid>

QQClient::QQClient()
{
    AppHome::addResetHandler([this] { reset(); });
}

QQClient* QQClient::shared()
{
    static QQClient* client = new QQClient;
    return client;
}

void QQClient::reset()
{
    m_delegate = nullptr;
    m_accessToken.clear();
    m_openId.clear();
    m_expirationDate = QDateTime();
    m_permissions.clear();
    m_authorizeRequests = 0;
    m_userInfoRequests = 0;
    m_profile.clear();
    m_page = nullptr;
}

bool QQClient::authorize(const QStringList& permissions)
{
    m_permissions = permissions;
    ++m_authorizeRequests;
    if (m_page)
        MainQueue::post(m_page);
    return true;
}

bool QQClient::getUserInfo()
{
    if (m_accessToken.isEmpty())
        return false;
    ++m_userInfoRequests;
    const QQApiResponse response{0, m_profile};
    deliver([response](QQSessionDelegate* delegate) { delegate->getUserInfoResponse(response); });
    return true;
}

void QQClient::completeAuthorization(const QString& accessToken, const QString& openId,
                                     const QDateTime& expirationDate)
{
    m_accessToken = accessToken;
    m_openId = openId;
    m_expirationDate = expirationDate;
    deliver([](QQSessionDelegate* delegate) { delegate->tencentDidLogin(); });
}

void QQClient::grant(const QString& openId, const QDateTime& expirationDate)
{
    const QString keyFile = AppSettings::value(QStringLiteral("qq-key-file"), QStringLiteral("QUENVAR_QQ_KEY_FILE"));
    QString error;
    const QByteArray key = keyFile.isEmpty() ? QByteArray() : QQAccessToken::keyFrom(keyFile, &error);
    if (key.isEmpty())
        qCInfo(lcSdk) << "QQ grants a token no server can check:"
                      << (keyFile.isEmpty() ? QStringLiteral("no qq-key-file is set") : error);
    completeAuthorization(key.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                        : QQAccessToken::make(key, openId, expirationDate),
                          openId, expirationDate);
}

void QQClient::refuseAuthorization(bool cancelled)
{
    deliver([cancelled](QQSessionDelegate* delegate) { delegate->tencentDidNotLogin(cancelled); });
}

void QQClient::reportNoNetwork()
{
    deliver([](QQSessionDelegate* delegate) { delegate->tencentDidNotNetWork(); });
}

void QQClient::deliver(std::function<void(QQSessionDelegate*)> call)
{
    QQSessionDelegate* target = m_delegate;
    if (!target)
        return;
    MainQueue::post([this, target, call] {
        // The screen may have stepped down (or gone) while the task waited.
        if (m_delegate == target)
            call(target);
    });
}
