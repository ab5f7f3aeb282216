#pragma once

#include "api/ClientError.h"
#include "platform/sdk/QQSessionDelegate.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>
#include <QVariantMap>

#include <optional>

class TextField;
class Button;
class HeightSampleStore;
class ImageView;
class LoadAnimationView;

// The sign-in screen: account and password, QQ sign-in, the forgotten-password and register
// pages. It is the window's root whenever nobody is signed in, so loading it signs the phone
// out: the session key, the account's data and any stored QQ sign-in go. Each attempt wipes
// the phone again before its request; the reply stores the account and opens the next screen.
class ChoiceViewController : public QuenvarBaseViewController, public QQSessionDelegate
{
    Q_OBJECT
public:
    explicit ChoiceViewController(QWidget* parent = nullptr);
    ~ChoiceViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Buttons.
    void pushToLoad();
    void LoadToDB(const QString& password);
    void passwordForget();
    void pushToRegister();
    void QQLogin();

    // Where a signed-in account goes.
    void goToMain();
    void goToBindDevice();
    void goToCircleHome();

    // QQ sign-in client.
    void tencentDidLogin() override;
    void tencentDidNotLogin(bool cancelled) override;
    void tencentDidNotNetWork() override;
    void getUserInfoResponse(const QQApiResponse& response) override;

    TextField* userNameTextField() const { return m_userNameTextField; }
    TextField* passwordTextField() const { return m_passwordTextField; }
    bool isTouchedLogin() const { return m_isTouchedLogin; }
    HeightSampleStore* healthStore() const { return m_healthStore; }
    // The overlay every sign-in screen shares while it waits for the server.
    static LoadAnimationView* loadingOverlay();

private:
    void buildViews();
    void resignFields();
    void startOverlay();
    static void stopOverlay();
    void signInReplied(const QVariant& result, const std::optional<ClientError>& error);
    void failed(const std::optional<ClientError>& error);
    void qqSignInReplied(const QVariant& result, const std::optional<ClientError>& error);

    ImageView* m_backgroundImageView = nullptr;
    ImageView* m_userNameBackView = nullptr;
    ImageView* m_passWordBackView = nullptr;
    TextField* m_userNameTextField = nullptr;
    TextField* m_passwordTextField = nullptr;
    Button* m_loginBtn = nullptr;
    Button* m_QQLoginBtn = nullptr;
    Button* m_forgetBtn = nullptr;
    Button* m_registerBtn = nullptr;
    HeightSampleStore* m_healthStore = nullptr;

    bool m_isTouchedLogin = false;
    bool m_QQLoginSuccess = false;
    QVariantMap m_QQLoginSuccessResults;
};
