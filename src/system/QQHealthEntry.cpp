#include "system/QQHealthEntry.h"

#include "account/rules/ThirdPartyLogin.h"
#include "api/QuenvarClient.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/sdk/QQClient.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/CommonHelp.h"
#include "ui/LoadAnimationView.h"
#include "ui/ServerErrorText.h"
#include "ui/SignInScreenRoute.h"

namespace {

const QString kOpenId = QStringLiteral("saveQQLoginOpenId");
const QString kNickName = QStringLiteral("saveQQLoginNickName");

} // namespace

QQHealthEntry::QQHealthEntry(QWidget* host, std::function<void()> openSyncPage, QObject* parent)
    : QObject(parent), m_host(host), m_openSyncPage(std::move(openSyncPage))
{
}

QQHealthEntry::~QQHealthEntry()
{
    if (QQClient::shared()->sessionDelegate() == this)
        QQClient::shared()->setSessionDelegate(nullptr);
}

QString QQHealthEntry::ownerOpenId()
{
    return DBUser().findWithUid(QStringLiteral("1")).value(QStringLiteral("qq_openid")).toString();
}

void QQHealthEntry::authorize()
{
    QQClient* client = QQClient::shared();
    client->setSessionDelegate(this);
    client->authorize({QStringLiteral("get_simple_userinfo")});
}

void QQHealthEntry::clickSynchronousToQQHealth()
{
    const QString owner = ownerOpenId();
    const QVariantMap stored = ThirdPartyLogin::getQQLoginInformation();
    const QString storedOpenId = stored.value(kOpenId).toString();
    if (owner.isEmpty() || storedOpenId.isEmpty() || storedOpenId != owner
        || stored.value(kNickName).toString().isEmpty()) {
        authorize();
        return;
    }
    checkQQLoginExpiration();
}

void QQHealthEntry::checkQQLoginExpiration()
{
    const QVariantMap stored = ThirdPartyLogin::getQQLoginInformation();
    if (stored.isEmpty())
        return;
    if (ThirdPartyLogin::isQQLoginExpired(stored, Clock::now())) {
        CommonHelp::alertWithMessage(QStringLiteral("QQ登录已失效，用该QQ重新登录之后才能同步数据"));
        return;
    }
    if (m_openSyncPage)
        m_openSyncPage();
}

void QQHealthEntry::tencentDidLogin()
{
    QQClient* client = QQClient::shared();
    if (client->accessToken().isEmpty())
        return;
    const QString owner = ownerOpenId();
    if (owner.isEmpty()) {
        loginToCheckQQIsAUser({{QStringLiteral("qq_openid"), client->openId()}});
        return;
    }
    if (client->openId() == owner) {
        // The expiry always as 64-bit seconds, so dates after 2038 stay right.
        ThirdPartyLogin::saveQQLoginInformation(
            ThirdPartyLogin::tokenInformation(client->accessToken(), client->openId(), client->expirationDate()));
        client->getUserInfo();
        return;
    }
    CommonHelp::alertWithMessage(QStringLiteral("手机QQ登录账号和当前绑定QQ不一致，请更换成手机QQ登录账号！"));
    ThirdPartyLogin::removeQQLoginInformation();
}

void QQHealthEntry::tencentDidNotLogin(bool)
{
}

void QQHealthEntry::loginToCheckQQIsAUser(const QVariantMap& params)
{
    // A check already running is not started twice.
    if (m_requestFromServerCount > 0)
        return;
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(QStringLiteral("无网络连接，请先打开网络！"));
        return;
    }
    m_requestFromServerCount = 1;
    startLoading(m_host ? m_host->height() / 2 - 100 : 0);
    QPointer<QQHealthEntry> self(this);
    QuenvarClient::sharedClient()->Load(params, [self](const QVariant& result, const std::optional<ClientError>& error) {
        if (!self)
            return;
        if (ServerErrorText::isSessionKicked(error)) {
            SignInScreenRoute::signOutAfterSessionKicked(self->m_host);
            return;
        }
        const QVariantMap user = result.toMap();
        if (!error && !user.isEmpty()) {
            if (NumberText::intValue(user.value(QStringLiteral("openid_flag"))) == -1) {
                QQClient* client = QQClient::shared();
                ThirdPartyLogin::saveQQLoginInformation(
                    ThirdPartyLogin::tokenInformation(client->accessToken(), client->openId(), client->expirationDate()));
                client->getUserInfo();
            } else {
                CommonHelp::alertWithMessage(QStringLiteral("当前QQ已被绑定，无法同步，您可以切换别的QQ账号再选择同步！"));
            }
        } else {
            CommonHelp::alertWithMessage(ServerErrorText::shownText(error, QStringLiteral("绑定失败，请重新拉起！")));
        }
        self->m_requestFromServerCount = 0;
        self->stopLoading();
    });
}

void QQHealthEntry::getUserInfoResponse(const QQApiResponse& response)
{
    stopLoading();
    ThirdPartyLogin::saveQQLoginInformation(
        ThirdPartyLogin::mergedWithQQProfile(ThirdPartyLogin::getQQLoginInformation(), response.jsonResponse));
    if (!ownerOpenId().isEmpty()) {
        if (m_openSyncPage)
            m_openSyncPage();
        return;
    }
    bind();
}

void QQHealthEntry::bind()
{
    if (m_requestFromServerCount >= 1)
        return;
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(QStringLiteral("请保持网络畅通！"));
        return;
    }
    startLoading(ScreenProfile::height() / 2 - 30);
    m_requestFromServerCount = 1;
    DBUser user;
    const QString openId = ThirdPartyLogin::getQQLoginInformation().value(kOpenId).toString();
    QVariantMap params{{QStringLiteral("user_id"), user.findWithUid(QStringLiteral("1")).value(QStringLiteral("serverID"))},
                       {QStringLiteral("bind_flag"), QStringLiteral("1")},
                       {QStringLiteral("qq_openid"), openId}};
    const QString session = user.getUserSession();
    if (!session.isNull())
        params.insert(QStringLiteral("terminal_user_session_key"), session);
    QPointer<QQHealthEntry> self(this);
    QuenvarClient::sharedClient()->QQBindOrUnbind(
        params, [self, openId](const QVariant& result, const std::optional<ClientError>& error) {
            if (!self)
                return;
            self->stopLoading();
            if (ServerErrorText::isSessionKicked(error)) {
                SignInScreenRoute::signOutAfterSessionKicked(self->m_host);
                return;
            }
            self->m_requestFromServerCount = 0;
            if (error || !result.isValid()) {
                CommonHelp::alertWithMessage(ServerErrorText::shownText(error));
                return;
            }
            DBUser().deleteOrAddQQOpenId(openId);
            QVariantMap current = QuenvarUserDefault::GetCurrentUser();
            if (!current.isEmpty() && NumberText::intValue(current.value(QStringLiteral("usertype"))) == 0) {
                current.insert(QStringLiteral("qq_openid"), openId);
                QuenvarUserDefault::SaveCurrentUser(current);
            }
            if (self->m_openSyncPage)
                self->m_openSyncPage();
        });
}

void QQHealthEntry::startLoading(int top)
{
    // Without its page there is nothing to show the square on.
    if (m_host)
        m_loadAnimationView = LoadAnimationView::startOnPage(m_host, m_loadAnimationView, QRectF(130, top, 60, 60));
}

void QQHealthEntry::stopLoading()
{
    if (m_loadAnimationView)
        m_loadAnimationView->stopAnimating();
}
