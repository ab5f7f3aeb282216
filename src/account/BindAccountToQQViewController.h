#pragma once

#include "api/ClientError.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>

#include <optional>

class TextField;
class Button;

// After a QQ sign-in the server knew no account for: sign in with an existing account, which
// binds the stored QQ open id to it, or skip to making a new account from the QQ profile.
class BindAccountToQQViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit BindAccountToQQViewController(QWidget* parent = nullptr);

    // 1: opened as a window's root (no way back); otherwise pushed by the sign-in screen. Set
    // before the view loads.
    int fromType() const { return m_fromType; }
    void setFromType(int type) { m_fromType = type; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void quitQQLogin();
    void login();
    void goToMain();
    void skip();

private:
    void resignFields();
    void signInReplied(const QVariant& result, const std::optional<ClientError>& error);

    int m_fromType = 0;
    RequestGuard m_request{this};
    TextField* m_userNameTextField = nullptr;
    TextField* m_passwordTextField = nullptr;
};
