#pragma once

#include "api/ClientError.h"
#include "platform/kit/ScrollView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>
#include <QVariantMap>

#include <optional>

class TextField;
class Button;
class ImageView;
class LoadAnimationView;
class VerificationCodeFlow;

// Turns a family member kept on the phone into an account of its own: the member's mobile
// number proven by a code, a password and a user name. The member dictionary comes from the
// profile page; the new account replaces the member's row and becomes the current user.
class BRegisterViewController : public QuenvarBaseViewController, private ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit BRegisterViewController(const QVariantMap& infoDic, QWidget* parent = nullptr);

    void viewDidLoad() override;

    // Nothing (after an alert) when the form is incomplete or the code is not the one sent.
    std::optional<QVariantMap> getRegisterParams();
    void registerToDB(const QVariantMap& params);
    void conformButtonClicked();
    void fingerTouched();
    void backToChoice();
    void goToMain();

    QVariantMap infoDic() const { return m_params; }
    VerificationCodeFlow* codeFlow() const { return m_codeFlow; }
    ScrollView* scrollView() const { return m_backScrollView; }

private:
    void fieldBeganEditing(TextField* field);
    void registerReplied(const QVariant& result, const std::optional<ClientError>& error);
    void alert(const char* key);

    QVariantMap m_params;
    ScrollView* m_backScrollView = nullptr;
    TextField* m_accountTextField = nullptr;
    TextField* m_identifyCodeTextField = nullptr;
    TextField* m_passwordTextField = nullptr;
    TextField* m_userNameTextField = nullptr;
    Button* m_getIdentifyCode = nullptr;
    ImageView* m_identifyCodeVerifySign = nullptr;
    VerificationCodeFlow* m_codeFlow = nullptr;
    QPointer<LoadAnimationView> m_loadAni;

private:
    // The form's scroll view.
    void scrollViewTapped(ScrollView*) override;
};
