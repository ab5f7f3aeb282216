#pragma once

#include "api/ClientError.h"
#include "platform/kit/ScrollView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>

#include <optional>

class TextField;
class Button;
class LoadAnimationView;
class VerificationCodeFlow;

// Gives an account made from a QQ sign-in a phone number, proven by a code, and a password,
// so that it can also sign in with them.
class RegisterWithQQInformationViewController : public QuenvarBaseViewController, private ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit RegisterWithQQInformationViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    void confirmRegister();
    void back();
    void endEditing();

    VerificationCodeFlow* codeFlow() const { return m_codeFlow; }
    ScrollView* formView() const { return m_form; }

private:
    void bindReplied(const std::optional<ClientError>& error, const QString& login);

    ScrollView* m_form = nullptr;
    TextField* m_accountTextField = nullptr;
    TextField* m_identifyingCodeTextField = nullptr;
    TextField* m_passwordTextField = nullptr;
    Button* m_getIdentifyingCodeButton = nullptr;
    VerificationCodeFlow* m_codeFlow = nullptr;
    QPointer<LoadAnimationView> m_loadAnimationView;

private:
    // The form's scroll view.
    void scrollViewTapped(ScrollView*) override;
};
