#pragma once

#include "api/ClientError.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>
#include <QVariantMap>

#include <optional>

class TextField;
class AlertView;
class LoadAnimationView;

// The account owner's change of password: the old one, the new one, confirm. The server changes
// it; the page says so and closes itself.
class ModifyPassWordViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit ModifyPassWordViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    void conformButtonClicked();
    bool checkTextField();
    QVariantMap getParams();
    void ModifyPaawordToServer(const QVariantMap& params);
    void performDismiss();
    void fingerTouched();

    bool isRequestInFlight() const { return m_Mpassword_click; }

private:
    void addLogo();
    void addTextFields();
    void changeReplied(const std::optional<ClientError>& error);

    TextField* m_oldPwdTextField = nullptr;
    TextField* m_newPwdTextField = nullptr;
    QPointer<LoadAnimationView> m_loadAnimation;
    QPointer<AlertView> m_alertWarring;
    bool m_Mpassword_click = false;
};
