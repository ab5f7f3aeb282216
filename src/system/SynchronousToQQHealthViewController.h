#pragma once

#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <optional>

class Button;
class QLabel;

// "同步至QQ健康": asks the server to copy the account's measurements to QQ Health, unbinds the
// QQ account (or offers registration to an account made through QQ) and opens the QQ Health
// page. One request at a time.
class SynchronousToQQHealthViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit SynchronousToQQHealthViewController(QWidget* parent = nullptr);
    void viewDidLoad() override;

    QLabel* nickNameLabel() const { return m_nickName; }
    Button* unBindButton() const { return m_unBind; }
    Button* synchronousButton() const { return m_synchronous; }
    Button* checkQQHealthButton() const { return m_checkQQHealth; }
    int requestFromServerCount() const { return m_request.isBusy() ? 1 : 0; }
    // The QQ Health page: a setting ("qq-health-url"), with the query the page expects.
    static QUrl qqHealthUrl();

    void synchronous();
    void unBind();
    void checkQQHealth();

private:
    void showFailure(const std::optional<class ClientError>& error);
    bool signedOutBy(const std::optional<class ClientError>& error);
    static void addSessionKey(QVariantMap& params, class DBUser& user);

    QLabel* m_nickName = nullptr;
    Button* m_unBind = nullptr;
    Button* m_synchronous = nullptr;
    Button* m_checkQQHealth = nullptr;
    RequestGuard m_request{this};
};
