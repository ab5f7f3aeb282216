#pragma once

#include "platform/sdk/QQSessionDelegate.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

// Stands in for the QQ sign-in client: a screen becomes its session delegate and asks for
// authorisation with permission names; QQ (outside the app) then reports a token, an open id and
// the token's expiry, or a refusal; afterwards the user's QQ profile can be asked for. Every
// callback reaches the delegate on the main thread as a task of its own, and only while that
// delegate is still the session delegate. The QQ side is driven through the "QQ reports" calls.
class QQClient
{
public:
    static QQClient* shared();

    void setAppId(const QString& appId) { m_appId = appId; }
    QString appId() const { return m_appId; }

    // Not owned; a delegate that goes away sets it back to null first.
    QQSessionDelegate* sessionDelegate() const { return m_delegate; }
    void setSessionDelegate(QQSessionDelegate* delegate) { m_delegate = delegate; }

    // Hands the request to QQ; true when it could be handed over.
    bool authorize(const QStringList& permissions);
    // Asks QQ for the signed-in user's profile; false before any authorisation.
    bool getUserInfo();

    QString accessToken() const { return m_accessToken; }
    QString openId() const { return m_openId; }
    QDateTime expirationDate() const { return m_expirationDate; }

    // What was asked of QQ.
    QStringList requestedPermissions() const { return m_permissions; }
    int authorizeRequests() const { return m_authorizeRequests; }
    int userInfoRequests() const { return m_userInfoRequests; }

    // QQ reports.
    void completeAuthorization(const QString& accessToken, const QString& openId, const QDateTime& expirationDate);
    // QQ grants the app a token for `openId` until `expirationDate`: one an app server can check
    // with QQ's key (the "qq-key-file" setting, QUENVAR_QQ_KEY_FILE); without a key, one no
    // server accepts.
    void grant(const QString& openId, const QDateTime& expirationDate);
    void refuseAuthorization(bool cancelled);
    void reportNoNetwork();
    // The profile the next profile requests are answered with.
    void setUserInfo(const QVariantMap& profile) { m_profile = profile; }
    // What QQ shows the user when asked to authorise, run as a task of its own after each
    // request; it ends in one of the reports above. Without one, QQ waits for those calls.
    void setAuthorizationPage(std::function<void()> page) { m_page = std::move(page); }

private:
    QQClient();
    void reset();
    void deliver(std::function<void(QQSessionDelegate*)> call);

    QString m_appId;
    QQSessionDelegate* m_delegate = nullptr;
    QString m_accessToken;
    QString m_openId;
    QDateTime m_expirationDate;
    QStringList m_permissions;
    int m_authorizeRequests = 0;
    int m_userInfoRequests = 0;
    QVariantMap m_profile;
    std::function<void()> m_page;
};
