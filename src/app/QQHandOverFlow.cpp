#include "app/QQHandOverFlow.h"

#include "account/AccountWipe.h"
#include "account/BindAccountToQQViewController.h"
#include "account/FirstLoginRouting.h"
#include "account/SignedInAccountStore.h"
#include "account/rules/ThirdPartyLogin.h"
#include "api/QuenvarClient.h"
#include "app/AppDelegate.h"
#include "app/QQHandOverLink.h"
#include "app/RootScreenChoice.h"
#include "app/StartupSignInStore.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Window.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/QQClient.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/LoadAnimationView.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/ServerErrorText.h"
#include "ui/SignInScreenRoute.h"

#include <memory>

namespace {
const QString kOpenId = QStringLiteral("saveQQLoginOpenId");
const QString kNoNetwork = QStringLiteral("无网络连接，请先打开网络！");

QString text(const QVariant& value)
{
    if (!value.isValid() || NullMarker::is(value))
        return QString();
    return value.typeId() == QMetaType::QString ? value.toString() : NumberText::describe(value);
}

void setRoot(ViewController* root)
{
    AppDelegate::sharedAppDelegate()->setRootViewController(root);
}

// After a wipe the signed-in screens must not stay on show over the empty store.
void showSignInScreen()
{
    setRoot(RootScreenChoice::signInRoot());
}

void signOutAfterSessionKicked()
{
    SignInScreenRoute::signOutAfterSessionKicked(AppDelegate::sharedAppDelegate()->window());
}
} // namespace

QQHandOverFlow::QQHandOverFlow(QObject* parent) : QObject(parent) {}

void QQHandOverFlow::handOverCheck(const QUrl& url)
{
    if (!QQHandOverLink::isHandOver(url))
        return;
    m_tempQQLoginInformation = QQHandOverLink::loginInformation(url);
    if (!QQHandOverLink::isFromQQHealth(m_tempQQLoginInformation))
        return;
    m_tempQQLoginInformation.remove(QStringLiteral("from"));

    if (QuenvarUserDefault::NeedToGetUserInfo()) {
        startAuthorization();
        return;
    }
    const QString claimedOpenId = m_tempQQLoginInformation.value(kOpenId).toString();
    const QString bound = text(DBUser().findWithUid(QStringLiteral("1")).value(QStringLiteral("qq_openid")));
    if (bound.isEmpty()) {
        loginToCheckQQIsAUser({{QStringLiteral("qq_openid"), claimedOpenId}});
    } else if (bound == claimedOpenId) {
        if (text(ThirdPartyLogin::getQQLoginInformation().value(kOpenId)).isEmpty())
            startAuthorization();
    } else {
        showExchangeAlert();
    }
}

void QQHandOverFlow::startAuthorization()
{
    QQClient* client = AppDelegate::sharedAppDelegate()->qqAuthClient();
    client->setSessionDelegate(AppDelegate::sharedAppDelegate());
    client->authorize({QStringLiteral("get_simple_userinfo")});
}

void QQHandOverFlow::tencentDidLogin()
{
    QQClient* client = AppDelegate::sharedAppDelegate()->qqAuthClient();
    if (client->accessToken().isEmpty())
        return;
    // What QQ itself returned becomes the stored QQ sign-in, never what a link claimed.
    ThirdPartyLogin::saveQQLoginInformation(
        ThirdPartyLogin::tokenInformation(client->accessToken(), client->openId(), client->expirationDate()));
    client->getUserInfo();
}

void QQHandOverFlow::getUserInfoResponse(const QQApiResponse& response)
{
    const QVariantMap information =
        ThirdPartyLogin::mergedWithQQProfile(ThirdPartyLogin::getQQLoginInformation(), response.jsonResponse);
    ThirdPartyLogin::saveQQLoginInformation(information);
    if (m_QQLoginScene == bindingScene) {
        bindToSignedInAccount();
        return;
    }
    loginToAppWithParams({{QStringLiteral("qq_openid"), information.value(kOpenId)}});
}

void QQHandOverFlow::bindToSignedInAccount()
{
    m_QQLoginScene = 0;
    const QVariantMap owner = DBUser().findWithUid(QStringLiteral("1"));
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(QStringLiteral("请保持网络畅通！"));
        return;
    }
    startOverlay();
    const QString openId = text(ThirdPartyLogin::getQQLoginInformation().value(kOpenId));
    QVariantMap params{{QStringLiteral("user_id"), owner.value(QStringLiteral("serverID"))},
                       {QStringLiteral("bind_flag"), QStringLiteral("1")},
                       {QStringLiteral("qq_openid"), openId},
                       {QStringLiteral("terminal_user_session_key"), DBUser().getUserSession()}};
    QPointer<QQHandOverFlow> self(this);
    QuenvarClient::sharedClient()->QQBindOrUnbind(params, [self, openId](const QVariant&, const std::optional<ClientError>& error) {
        if (!error) {
            DBUser().deleteOrAddQQOpenId(openId);
            QVariantMap current = QuenvarUserDefault::GetCurrentUser();
            if (NumberText::intValue(current.value(QStringLiteral("usertype"))) == 0) {
                current.insert(QStringLiteral("qq_openid"), openId);
                QuenvarUserDefault::SaveCurrentUser(current);
            }
        }
        if (self)
            self->stopOverlay();
    });
}

void QQHandOverFlow::loginToAppWithParams(const QVariantMap& params)
{
    AccountWipe::wipeKeepingVersionNotice();
    // The account the phone had goes, its chat with it: the next one's chat signs in only while
    // none is.
    ChatClient::sharedClient()->asyncLogoff();
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(kNoNetwork);
        showSignInScreen();
        return;
    }
    startOverlay();
    QPointer<QQHandOverFlow> self(this);
    QuenvarClient::sharedClient()->Load(params, [self, params](const QVariant& result, const std::optional<ClientError>& error) {
        if (self)
            self->signInReplied(params, result, error);
    });
}

void QQHandOverFlow::signInReplied(const QVariantMap& params, const QVariant& result,
                                   const std::optional<ClientError>& error)
{
    stopOverlay();
    if (error || result.typeId() != QMetaType::QVariantMap) {
        if (ServerErrorText::isSessionKicked(error)) {
            signOutAfterSessionKicked();
            return;
        }
        CommonHelp::alertWithMessage(ServerErrorText::shownText(error));
        showSignInScreen();
        return;
    }
    const QVariantMap record = result.toMap();
    if (NumberText::intValue(record.value(QStringLiteral("openid_flag"))) == -1) {
        auto* page = new BindAccountToQQViewController;
        page->setFromType(1);
        setRoot(new QuenvarBaseUINavigationController(page));
        return;
    }

    const QString userName = text(params.value(QStringLiteral("user_name")));
    const QString shownAccount =
        userName.isEmpty() ? UserDefaults::standard().stringForKey(QStringLiteral("DefaultShowEmail")) : userName;
    const QVariantMap owner = StartupSignInStore::keep(record, shownAccount);

    const QVariantList list = QuenvarUserDefault::getIsFirstLoginIn();
    const QVariant serverId = owner.value(QStringLiteral("serverID"));
    const FirstLoginRouting::Decision decision =
        FirstLoginRouting::decide(list, serverId, SignedInAccountStore::hasBoundScales(record), std::nullopt);
    if (decision.appendsEntry)
        FirstLoginRouting::saveLoginFlag(list, serverId);
    if (decision.next == FirstLoginRouting::Next::BindDevice)
        setRoot(new QuenvarBaseUINavigationController(Destinations::bindDevicePage.make(1)));
    else
        AppDelegate::sharedAppDelegate()->goToMain();
}

void QQHandOverFlow::loginToCheckQQIsAUser(const QVariantMap& params)
{
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(kNoNetwork);
        return;
    }
    startOverlay();
    QPointer<QQHandOverFlow> self(this);
    QuenvarClient::sharedClient()->Load(params, [self](const QVariant& result, const std::optional<ClientError>& error) {
        if (self)
            self->checkReplied(result, error);
    });
}

void QQHandOverFlow::checkReplied(const QVariant& result, const std::optional<ClientError>& error)
{
    stopOverlay();
    if (error || result.typeId() != QMetaType::QVariantMap) {
        if (ServerErrorText::isSessionKicked(error)) {
            signOutAfterSessionKicked();
            return;
        }
        CommonHelp::alertWithMessage(ServerErrorText::shownText(error, QStringLiteral("绑定失败，请重新拉起！")));
        return;
    }
    if (NumberText::intValue(result.toMap().value(QStringLiteral("openid_flag"))) == -1) {
        m_QQLoginScene = bindingScene;
        startAuthorization();
        return;
    }
    showExchangeAlert();
}

void QQHandOverFlow::showExchangeAlert()
{
    auto shown = std::make_shared<QPointer<AlertView>>();
    auto* alert = new AlertView(QStringLiteral("温馨提示"),
                                QStringLiteral("您需要切换至当前的QQ号码登录Telvoria，才能在QQ健康中看到数据哦～"),
                                QStringLiteral("取消"), {QStringLiteral("切换")}, [shown](int index) {
                                    AppDelegate::sharedAppDelegate()->alertViewClickedButtonAtIndex(*shown, index);
                                });
    *shown = alert;
    m_exchangeQQLoginAlertView = alert;
    alert->show();
}

void QQHandOverFlow::exchangeAlertClicked(int buttonIndex)
{
    if (buttonIndex == 1)
        startAuthorization();
}

void QQHandOverFlow::startOverlay()
{
    Window* window = AppDelegate::sharedAppDelegate()->window();
    if (!window)
        return;
    m_loadAnimationView = LoadAnimationView::startOnPage(window, m_loadAnimationView);
}

void QQHandOverFlow::stopOverlay()
{
    if (m_loadAnimationView)
        m_loadAnimationView->stopAnimating();
}
