#pragma once

#include "api/ClientError.h"
#include "platform/kit/AlertView.h"
#include "platform/sdk/QQSessionDelegate.h"
#include "ui/LoadAnimationView.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <optional>

// The QQ steps the app delegate drives: a QQ Health hand-over signs the phone in by QQ, binds
// the QQ account to the signed-in account, or asks to switch accounts when another QQ account is
// bound. A hand-over only says which QQ user the other app means; signing in and binding always
// wait for QQ's own authorisation and use the open id and token it returned.
class QQHandOverFlow : public QObject
{
    Q_OBJECT
public:
    // 4 while an authorisation runs to bind the QQ account to the signed-in account.
    static constexpr int bindingScene = 4;

    explicit QQHandOverFlow(QObject* parent = nullptr);

    void handOverCheck(const QUrl& url);

    // Makes the app delegate QQ's sign-in listener and asks for the simple user information.
    void startAuthorization();
    void tencentDidLogin();
    void getUserInfoResponse(const QQApiResponse& response);

    void loginToAppWithParams(const QVariantMap& params);
    void loginToCheckQQIsAUser(const QVariantMap& params);

    void showExchangeAlert();
    void exchangeAlertClicked(int buttonIndex);

    QVariantMap tempQQLoginInformation() const { return m_tempQQLoginInformation; }
    int QQLoginScene() const { return m_QQLoginScene; }
    AlertView* exchangeQQLoginAlertView() const { return m_exchangeQQLoginAlertView; }
    LoadAnimationView* loadAnimationView() const { return m_loadAnimationView; }

private:
    void bindToSignedInAccount();
    void signInReplied(const QVariantMap& params, const QVariant& result, const std::optional<ClientError>& error);
    void checkReplied(const QVariant& result, const std::optional<ClientError>& error);
    void startOverlay();
    void stopOverlay();

    QVariantMap m_tempQQLoginInformation;
    int m_QQLoginScene = 0;
    QPointer<AlertView> m_exchangeQQLoginAlertView;
    QPointer<LoadAnimationView> m_loadAnimationView;
};
