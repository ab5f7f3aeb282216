#include "system/SynchronousToQQHealthViewController.h"

#include "account/rules/ThirdPartyLogin.h"
#include "api/QuenvarClient.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/PageBackground.h"
#include "ui/PageChrome.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/LinkOpening.h"
#include "ui/ServerErrorText.h"
#include "ui/SignInScreenRoute.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QUrlQuery>

SynchronousToQQHealthViewController::SynchronousToQQHealthViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("synchronousToQQHealthViewController"));
    setTitle(QStringLiteral("同步至QQ健康"));
}

QUrl SynchronousToQQHealthViewController::qqHealthUrl()
{
    QUrl url(AppSettings::value(QStringLiteral("qq-health-url"), QStringLiteral("QUENVAR_QQ_HEALTH_URL"),
                                QStringLiteral("http://jiankang.qq.com/")));
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("_wv"), QStringLiteral("2163715"));
    query.addQueryItem(QStringLiteral("_bid"), QStringLiteral("233"));
    url.setQuery(query);
    return url;
}

void SynchronousToQQHealthViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this);
    const QColor theme = ThemeColor::gloablTextColor();

    QWidget* band = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 160), QColor(240, 240, 240), this);
    CommonHelp::createImageViewWithFrame(QRectF((320 - 63) / 2.0, 27, 63, 73), QStringLiteral("qqLogin_synchronous_QQLogin.png"), band);
    QLabel* slogan = CommonHelp::createLabelWithFrame(QRectF(0, 100, 320, 60), QStringLiteral("同步至QQ健康\n与QQ好友一起运动PK"),
                                                      QColor(80, 80, 80), AppFont::font(14), band);
    slogan->setAlignment(Qt::AlignCenter);
    slogan->setWordWrap(true);

    QWidget* row = CommonHelp::createViewWithFrame(QRectF(0, 160, 320, 60), PageBackground::grey, this);
    CommonHelp::createViewWithFrame(QRectF(0, 59, 320, 1), QColor(223, 223, 223), row);
    m_nickName = CommonHelp::createLabelWithFrame(QRectF(20, 0, 200, 60),
                                                  ThirdPartyLogin::getQQLoginInformation().value(QStringLiteral("saveQQLoginNickName")).toString(),
                                                  Qt::black, AppFont::font(16), row);
    m_nickName->setObjectName(QStringLiteral("nickNameLabel"));
    const auto outlined = [&](qreal x, const QString& title, std::function<void()> action, const char* name) {
        Button* button = CommonHelp::createButtonWithFrameAndTitle(QRectF(x, 15, 50, 30), title, QString(), std::move(action), this, row);
        button->setObjectName(QString::fromLatin1(name));
        button->setTitleColor(theme);
        button->setTitleFont(AppFont::font(14));
        button->setCornerRadius(5);
        button->setBorderWidth(1);
        button->setBorderColor(theme);
        return button;
    };
    m_unBind = outlined(180, QStringLiteral("解绑"), [this] { unBind(); }, "unBindButton");
    m_synchronous = outlined(250, QStringLiteral("同步"), [this] { synchronous(); }, "synchronousButton");

    m_checkQQHealth = CommonHelp::createButtonWithFrameAndTitle(QRectF(15, 250, 290, 40), QStringLiteral("去QQ健康查看"), QString(),
                                                                [this] { checkQQHealth(); }, this, this);
    m_checkQQHealth->setObjectName(QStringLiteral("checkQQHealthButton"));
    m_checkQQHealth->setBackgroundColor(theme);
    m_checkQQHealth->setTitleColor(Qt::white);
    m_checkQQHealth->setCornerRadius(10);
}

void SynchronousToQQHealthViewController::showFailure(const std::optional<ClientError>& error)
{
    CommonHelp::alertWithMessage(ServerErrorText::shownText(error));
}

// The owner's session key goes along when there is one.
void SynchronousToQQHealthViewController::addSessionKey(QVariantMap& params, DBUser& user)
{
    const QString session = user.getUserSession();
    if (!session.isNull())
        params.insert(QStringLiteral("terminal_user_session_key"), session);
}

// A session taken over on another device ends the account here; the page is gone after it.
bool SynchronousToQQHealthViewController::signedOutBy(const std::optional<ClientError>& error)
{
    if (!ServerErrorText::isSessionKicked(error))
        return false;
    if (m_request.overlay())
        m_request.overlay()->stopAnimating();
    SignInScreenRoute::signOutAfterSessionKicked(this);
    return true;
}

void SynchronousToQQHealthViewController::synchronous()
{
    if (m_request.isBusy())
        return;
    DBUser user;
    const QVariantMap qq = ThirdPartyLogin::getQQLoginInformation();
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(QStringLiteral("请保持网络畅通！"));
        return;
    }
    m_request.begin(true, QRectF(130, ScreenProfile::height() / 2 - 80, 60, 60));
    QVariantMap params{{QStringLiteral("user_id"), user.getUserServerID()},
                       {QStringLiteral("access_token"), qq.value(QStringLiteral("saveQQLoginAccessToken")).toString()},
                       {QStringLiteral("oauth_consumer_key"), QuenvarClient::qqAppId()},
                       {QStringLiteral("openid"), qq.value(QStringLiteral("saveQQLoginOpenId")).toString()}};
    addSessionKey(params, user);
    QPointer<SynchronousToQQHealthViewController> self(this);
    QuenvarClient::sharedClient()->SynchironizeDataToQQ(params, [self](const QVariant& result, const std::optional<ClientError>& error) {
        if (!self)
            return;
        if (self->signedOutBy(error))
            return;
        if (!error && result.isValid())
            CommonHelp::alertWithMessage(QStringLiteral("同步成功！"));
        else
            self->showFailure(error);
        self->m_request.end();
    });
}

void SynchronousToQQHealthViewController::unBind()
{
    if (m_request.isBusy())
        return;
    DBUser user;
    const QVariantMap owner = user.findWithUid(QStringLiteral("1"));
    if (owner.value(QStringLiteral("user_name")).toString().isEmpty()) {
        QPointer<SynchronousToQQHealthViewController> self(this);
        auto* offer = new AlertView(QStringLiteral("温馨提示"),
                                    QStringLiteral("该QQ号还没有绑定任何Telvoria账户，不能解绑！是否立即用当前用户资料注册一个Telvoria账户？"),
                                    QStringLiteral("暂不注册"), {QStringLiteral("立即注册")}, [self](int index) {
                                        if (self && index == 1 && self->navigationController())
                                            self->navigationController()->pushViewController(Destinations::qqInformationRegisterPage.make(), true);
                                    });
        offer->show();
        return;
    }
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(QStringLiteral("请保持网络畅通！"));
        return;
    }
    m_request.begin(true, QRectF(130, ScreenProfile::height() / 2 - 80, 60, 60));
    QVariantMap params{{QStringLiteral("user_id"), owner.value(QStringLiteral("serverID")).toString()},
                       {QStringLiteral("bind_flag"), QStringLiteral("-1")},
                       {QStringLiteral("qq_openid"), ThirdPartyLogin::getQQLoginInformation().value(QStringLiteral("saveQQLoginOpenId")).toString()}};
    addSessionKey(params, user);
    QPointer<SynchronousToQQHealthViewController> self(this);
    QuenvarClient::sharedClient()->QQBindOrUnbind(params, [self](const QVariant& result, const std::optional<ClientError>& error) {
        if (!self)
            return;
        if (self->signedOutBy(error))
            return;
        self->m_request.end();
        if (error || !result.isValid()) {
            self->showFailure(error);
            return;
        }
        DBUser().deleteOrAddQQOpenId(QString(QLatin1String("")));
        QVariantMap current = QuenvarUserDefault::GetCurrentUser();
        if (!current.isEmpty() && current.value(QStringLiteral("usertype")).toString() == QLatin1String("0")) {
            current.insert(QStringLiteral("qq_openid"), QString(QLatin1String("")));
            QuenvarUserDefault::SaveCurrentUser(current);
        }
        if (NavigationController* navigation = self->navigationController())
            navigation->popViewController(true);
    });
}

void SynchronousToQQHealthViewController::checkQQHealth()
{
    LinkOpening::open(qqHealthUrl());
}
