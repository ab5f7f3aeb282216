#pragma once

#include "platform/sdk/QQSessionDelegate.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include "ui/LoadAnimationView.h"

#include <functional>

class LoadAnimationView;
class QWidget;

// The way into the QQ Health sync page: it opens only for a stored QQ sign-in that is bound to
// the signed-in account, has a nickname and has not expired. Otherwise it signs in to QQ, asks
// the server whether that QQ already belongs to an account, binds it when it does not, stores
// the QQ profile, and then opens the page. One check or bind request at a time.
class QQHealthEntry : public QObject, public QQSessionDelegate
{
    Q_OBJECT
public:
    // `host` carries the loading overlay and leads to the window on a forced sign-out;
    // `openSyncPage` pushes a new sync page.
    QQHealthEntry(QWidget* host, std::function<void()> openSyncPage, QObject* parent = nullptr);
    ~QQHealthEntry() override;

    // The row tap.
    void clickSynchronousToQQHealth();
    void checkQQLoginExpiration();
    void loginToCheckQQIsAUser(const QVariantMap& params);

    int requestFromServerCount() const { return m_requestFromServerCount; }
    LoadAnimationView* loadAnimationView() const { return m_loadAnimationView; }

    // The QQ client's answers.
    void tencentDidLogin() override;
    void tencentDidNotLogin(bool cancelled) override;
    void getUserInfoResponse(const QQApiResponse& response) override;

private:
    void authorize();
    void bind();
    void startLoading(int top);
    void stopLoading();
    QString ownerOpenId();

    QPointer<QWidget> m_host;
    std::function<void()> m_openSyncPage;
    int m_requestFromServerCount = 0;
    QPointer<LoadAnimationView> m_loadAnimationView;
};
