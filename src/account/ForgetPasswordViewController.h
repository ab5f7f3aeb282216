#pragma once

#include "api/ClientError.h"
#include "platform/kit/ScrollView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>

#include <optional>

class TextField;
class AlertView;
class Button;
class ImageView;
class LoadAnimationView;
class VerificationCodeFlow;

// The forgotten-password page: the account (a mobile number or an e-mail address), a code for
// it, a new password; the server resets the password and the page closes itself.
class ForgetPasswordViewController : public QuenvarBaseViewController, private ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit ForgetPasswordViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void conformButtonClicked();
    void backToChoice();
    void performDismiss();
    void fingerTouched();

    VerificationCodeFlow* codeFlow() const { return m_codeFlow; }

private:
    void addTextFields();
    void resetPasswordReplied(const std::optional<ClientError>& error);

    ScrollView* m_scrollView = nullptr;
    TextField* m_accountTextField = nullptr;
    TextField* m_verificationTextField = nullptr;
    TextField* m_passwordTextField = nullptr;
    Button* m_getVerificationCode = nullptr;
    ImageView* m_identifyCodeVerifySign = nullptr;
    Button* m_conformButton = nullptr;
    VerificationCodeFlow* m_codeFlow = nullptr;
    QPointer<LoadAnimationView> m_loadAnimationView;
    QPointer<AlertView> m_alertWarring;

private:
    // The form's scroll view.
    void scrollViewTapped(ScrollView*) override;
};
