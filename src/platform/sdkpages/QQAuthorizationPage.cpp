#include "platform/sdkpages/QQAuthorizationPage.h"

#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/AlertView.h"
#include "platform/sdk/QQClient.h"

#include <QPointer>

namespace {

constexpr int kGrantIndex = 1;

QPointer<AlertView>& page()
{
    static QPointer<AlertView> shownPage;
    return shownPage;
}

void answer(int buttonIndex)
{
    QQClient* client = QQClient::shared();
    if (buttonIndex != kGrantIndex) {
        client->refuseAuthorization(true);
        return;
    }
    client->setUserInfo({{QStringLiteral("nickname"), QQAuthorizationPage::nickname()},
                         {QStringLiteral("gender"), QStringLiteral("男")}});
    client->grant(QQAuthorizationPage::openId(), Clock::now().addDays(90));
}

void ask()
{
    // A second request while the question is up is answered with it.
    if (page())
        return;
    page() = new AlertView(QStringLiteral("QQ授权"),
                           QStringLiteral("“智能人体秤”将使用QQ账号“%1”登录，并获得你的昵称、头像和性别")
                               .arg(QQAuthorizationPage::nickname()),
                           QStringLiteral("取消"), {QStringLiteral("授权并登录")}, answer);
    page()->show();
}

} // namespace

void QQAuthorizationPage::install()
{
    QQClient::shared()->setAuthorizationPage(ask);
}

QString QQAuthorizationPage::openId()
{
    return AppSettings::value(QStringLiteral("qq-open-id"), QStringLiteral("QUENVAR_QQ_OPEN_ID"),
                              QStringLiteral("5F0C2A7E9B3D41C6A8E1F4B27D9C0E53"));
}

QString QQAuthorizationPage::nickname()
{
    return AppSettings::value(QStringLiteral("qq-nickname"), QStringLiteral("QUENVAR_QQ_NICKNAME"),
                              QStringLiteral("QQ用户"));
}

AlertView* QQAuthorizationPage::shown()
{
    return page();
}
