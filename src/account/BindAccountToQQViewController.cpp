#include "account/BindAccountToQQViewController.h"

#include "account/AccountWipe.h"
#include "account/CredentialsFormWidgets.h"
#include "account/FirstLoginRouting.h"
#include "account/SignedInAccountStore.h"
#include "account/rules/ThirdPartyLogin.h"
#include "api/QuenvarClient.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/StatusBar.h"
#include "platform/kit/TextField.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/KeyboardDismisser.h"
#include "ui/PageBackground.h"
#include "ui/ServerErrorText.h"
#include "ui/SignInScreenRoute.h"

#include <QLabel>

using Widgets = CredentialsFormWidgets;

namespace {
// A refusal the server words for the user even when it holds Latin letters.
constexpr qint64 kShownRefusalCode = 50000;
const QColor kGrey(136, 136, 136);

Button* filledButton(const QRect& frame, const QString& title, const QColor& background, QWidget* parent)
{
    auto* button = new Button(parent);
    button->setGeometry(frame);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setTitleFont(AppFont::font(17));
    button->setBackgroundColor(background);
    button->setCornerRadius(10);
    button->show();
    return button;
}
} // namespace

BindAccountToQQViewController::BindAccountToQQViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("BindAccountToQQViewController"));
}

void BindAccountToQQViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    if (NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(true);
        navigation->interactivePopGestureRecognizer()->setEnabled(false);
    }
    StatusBar::setHidden(true);

    const int H = ScreenProfile::height();
    auto* background = new ImageView(ImageHelpers::fullscreenImageWithImageName(QStringLiteral("choice_background.png")), this);
    background->setObjectName(QStringLiteral("backgroundImageView"));
    background->setGeometry(0, 0, 320, H);
    background->setUserInteractionEnabled(true);
    background->show();

    if (m_fromType != 1) {
        Button* back = CommonHelp::createButtonWithFrameAndImageName(QRectF(25, 20, 20, 20), QString(),
                                                                      [this] { quitQQLogin(); }, this, background);
        back->setObjectName(QStringLiteral("backButton"));
        back->setImage(Widgets::tinted(QStringLiteral("navigationBar_leftItem.png"), Widgets::Tint::Flat));
    }

    const auto line = [&](const QString& text, double y) {
        QLabel* label = CommonHelp::createLabelWithFrame(QRectF(0, y, 320, 20), text, kGrey, AppFont::font(15), background);
        label->setAlignment(Qt::AlignCenter);
    };
    line(QStringLiteral("如果您已注册Telvoria账号，可在下方"), 0.1 * H);
    line(QStringLiteral("进行账号绑定，绑定后可与QQ数据同步"), 0.1 * H + 20);

    const QImage logo = ImageLibrary::imageNamed(QStringLiteral("common_logo.png"));
    const QSizeF logoSize = ImageLibrary::pointSize(logo);
    CommonHelp::createImageViewWithFrame(
        QRectF(160 - logoSize.width() / 2, 0.3 * H - logoSize.height() / 2, logoSize.width(), logoSize.height()),
        QStringLiteral("common_logo.png"), background);

    const auto row = [&](const QString& image, double top, const QString& placeholder) {
        ImageView* box = CommonHelp::createImageViewWithFrame(QRectF(40, top, 240, 40), image, background);
        box->setUserInteractionEnabled(true);
        TextField* field = Widgets::textField(QRectF(40, 0, 200, 40), placeholder, 17, box);
        field->setCursorColor(Widgets::cursorBlue());
        return field;
    };
    m_userNameTextField = row(QStringLiteral("choice_account"), H / 2.0 - 50, QStringLiteral("账号"));
    m_userNameTextField->setObjectName(QStringLiteral("userNameTextField"));
    m_userNameTextField->setKeyboardType(TextField::KeyboardType::NumberPad);
    m_passwordTextField = row(QStringLiteral("choice_pwd.png"), H / 2.0 + 10, QStringLiteral("密码"));
    m_passwordTextField->setObjectName(QStringLiteral("passwordTextField"));
    m_passwordTextField->setSecureTextEntry(true);

    const int bindTop = qRound(H / 2.0 + 10 + 40 + 50);
    Button* bind = filledButton(QRect(40, bindTop, 240, 40), QStringLiteral("绑定"), Widgets::cursorBlue(), background);
    bind->setObjectName(QStringLiteral("loginButton"));
    connect(bind, &QAbstractButton::clicked, this, &BindAccountToQQViewController::login);
    Button* skipButton = filledButton(QRect(40, bindTop + 40 + 15, 240, 40), QStringLiteral("跳过"), QColor(255, 102, 102),
                                      background);
    skipButton->setObjectName(QStringLiteral("skipButton"));
    connect(skipButton, &QAbstractButton::clicked, this, &BindAccountToQQViewController::skip);

    KeyboardDismisser::setupForDismissKeyboard(this);
}

void BindAccountToQQViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    StatusBar::setHidden(true);
}

void BindAccountToQQViewController::quitQQLogin()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void BindAccountToQQViewController::skip()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(Destinations::newQQUserProfilePage.make(), true);
}

void BindAccountToQQViewController::resignFields()
{
    m_userNameTextField->clearFocus();
    m_passwordTextField->clearFocus();
}

void BindAccountToQQViewController::login()
{
    if (m_request.isBusy())
        return;
    resignFields();
    const QString account = m_userNameTextField->text();
    if (account.isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("用户名不能为空"));
        return;
    }
    AccountWipe::wipeKeepingVersionNotice();
    if (!RequestGuard::reachableOrSaySo(QStringLiteral("无网络连接，请先打开网络！")))
        return;
    m_request.begin(true, QRectF(130, ScreenProfile::height() / 2.0 - 30, 60, 60));

    QVariantMap params{{QStringLiteral("user_name"), account}, {QStringLiteral("password"), m_passwordTextField->text()}};
    const QVariant openId = ThirdPartyLogin::getQQLoginInformation().value(QStringLiteral("saveQQLoginOpenId"));
    if (openId.isValid()) {
        params.insert(QStringLiteral("qq_openid"), openId);
        params.insert(QStringLiteral("openid_flag"), QStringLiteral("-1"));
    }
    QPointer<BindAccountToQQViewController> self(this);
    QuenvarClient::sharedClient()->Load(params, [self](const QVariant& result, const std::optional<ClientError>& error) {
        if (self)
            self->signInReplied(result, error);
    });
}

void BindAccountToQQViewController::signInReplied(const QVariant& result, const std::optional<ClientError>& error)
{
    if (error || result.typeId() != QMetaType::QVariantMap) {
        if (ServerErrorText::isSessionKicked(error)) {
            if (m_request.overlay())
                m_request.overlay()->stopAnimating();
            SignInScreenRoute::signOutAfterSessionKicked(this);
            return;
        }
        m_request.end();
        const bool worded = error && error->code() == kShownRefusalCode;
        CommonHelp::alertWithMessage(worded ? error->domain() : ServerErrorText::shownText(error));
        return;
    }

    const QVariantMap record = result.toMap();
    SignedInAccountStore::Options options;
    options.shownAccount = m_userNameTextField->text();
    const QVariantMap owner = SignedInAccountStore::store(record, options);

    if (FirstLoginRouting::routeSignedIn(owner.value(QStringLiteral("serverID")),
                                         SignedInAccountStore::hasBoundScales(record), std::nullopt)
        == FirstLoginRouting::Next::BindDevice) {
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(Destinations::bindDevicePage.make(1), true);
    } else {
        goToMain();
    }
    m_request.end();
}

void BindAccountToQQViewController::goToMain()
{
    if (m_request.overlay())
        m_request.overlay()->stopAnimating();
    // A profile without a birthday cannot be weighed with: it is completed first.
    if (QuenvarUserDefault::NeedToGetUserInfo()) {
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(Destinations::profileCompletionPage.make(), true);
        return;
    }
    SignInScreenRoute::replaceRoot(this, Destinations::mainScreen.make());
}
