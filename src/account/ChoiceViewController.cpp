#include "account/ChoiceViewController.h"

#include "account/AccountTexts.h"
#include "account/AccountWipe.h"
#include "account/BindAccountToQQViewController.h"
#include "account/FirstLoginRouting.h"
#include "account/ForgetPasswordViewController.h"
#include "account/SignedInAccountStore.h"
#include "account/rules/HeightSampleStore.h"
#include "account/rules/ThirdPartyLogin.h"
#include "api/QuenvarClient.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/KeyboardClearance.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/StatusBar.h"
#include "platform/kit/TextField.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/QQClient.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/KeyboardDismisser.h"
#include "ui/LoadAnimationView.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/ServerErrorText.h"
#include "ui/SignInScreenRoute.h"

#include <QLabel>

namespace {

const QColor kBlue(8, 152, 255);
const QColor kPlaceholder(186, 184, 236);
const QColor kNoteGrey(136, 136, 136);
const QColor kBottomRow(114, 113, 224, qRound(0.7 * 255));

QPointer<LoadAnimationView>& sharedOverlay()
{
    static QPointer<LoadAnimationView> overlay;
    return overlay;
}

QString choiceText(const char* key)
{
    return AccountTexts::text(QLatin1String(key));
}

Button* filledButton(const QRectF& frame, const QString& title, const QColor& background, QWidget* parent)
{
    Button* button = CommonHelp::createButtonWithFrameAndTitle(frame, title, QString(), nullptr, nullptr, parent);
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(background);
    button->setTitleFont(AppFont::font(17));
    button->setCornerRadius(10);
    return button;
}

} // namespace

ChoiceViewController::ChoiceViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("ChoiceViewController"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::white);
    setPalette(colors);
}

ChoiceViewController::~ChoiceViewController()
{
    if (QQClient::shared()->sessionDelegate() == this)
        QQClient::shared()->setSessionDelegate(nullptr);
}

LoadAnimationView* ChoiceViewController::loadingOverlay()
{
    return sharedOverlay();
}

void ChoiceViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    buildViews();

    // Showing the sign-in screen is signing out: nothing of the last account stays, its QQ
    // token and its chat included (the next account's chat signs in only while none is).
    UserDefaults& defaults = UserDefaults::standard();
    defaults.removeObjectForKey(QStringLiteral("DefaultSession"));
    defaults.synchronize();
    AccountWipe::wipeOnSignInScreenLoad();
    ThirdPartyLogin::removeQQLoginInformation();
    ChatClient::sharedClient()->asyncLogoff();
}

void ChoiceViewController::buildViews()
{
    const int H = ScreenProfile::height();
    const bool fourInch = ScreenProfile::isFourInch();

    m_backgroundImageView = new ImageView(ImageHelpers::fullscreenImageWithImageName(QStringLiteral("choice_background.png")), this);
    m_backgroundImageView->setObjectName(QStringLiteral("backgroundImageView"));
    m_backgroundImageView->setGeometry(0, 0, 320, H);
    m_backgroundImageView->setUserInteractionEnabled(true);
    m_backgroundImageView->show();
    QWidget* back = m_backgroundImageView;

    const QImage logo = ImageLibrary::imageNamed(QStringLiteral("common_logo.png"));
    const QSizeF logoSize = ImageLibrary::pointSize(logo);
    const double logoTop = 0.15 * H - logoSize.height() / 2;
    const double passwordBottom = 0.38 * H + 40;
    const double loginTop = passwordBottom + (fourInch ? 40 : 30);
    // The logo, the fields and 登录 rise together while the keys are up, so that 登录 stays in
    // reach above them; the rows below it lie under the keys then.
    auto* form = new QWidget(back);
    form->setObjectName(QStringLiteral("signInForm"));
    form->setGeometry(0, int(logoTop), 320, int(loginTop + 40 - logoTop + 0.5));
    form->show();
    const auto inForm = [&](double y) { return y - int(logoTop); };
    ImageView* logoView = CommonHelp::createImageViewWithFrame(
        QRectF(160 - logoSize.width() / 2, inForm(logoTop), logoSize.width(), logoSize.height()),
        QStringLiteral("common_logo.png"), form);
    logoView->setObjectName(QStringLiteral("logo"));

    const auto fieldBox = [&](const char* name, const QString& image, double y) {
        ImageView* box = CommonHelp::createImageViewWithFrame(QRectF(40, inForm(y), 240, 40), image, form);
        box->setObjectName(QLatin1String(name));
        box->setUserInteractionEnabled(true);
        return box;
    };
    const auto field = [&](const char* name, ImageView* box, const char* placeholderKey) {
        auto* textField = new TextField(box);
        textField->setObjectName(QLatin1String(name));
        textField->setGeometry(40, 0, 200, 40);
        textField->setPlaceholder(choiceText(placeholderKey), kPlaceholder);
        textField->setHidesPlaceholderWhileEditing(true);
        textField->setCursorColor(kBlue);
        textField->show();
        return textField;
    };
    m_userNameBackView = fieldBox("userNameBackView", QStringLiteral("choice_account"), 0.27 * H);
    m_userNameTextField = field("userNameTextField", m_userNameBackView, "ChoiceViewController_account");
    m_passWordBackView = fieldBox("passWordBackView", QStringLiteral("choice_pwd"), 0.38 * H);
    m_passwordTextField = field("passwordTextField", m_passWordBackView, "ChoiceViewController_password");
    m_passwordTextField->setSecureTextEntry(true);
    // Return goes on from the account to the password, and from the password signs in.
    connect(m_userNameTextField, &QLineEdit::returnPressed, this, [this] { m_passwordTextField->setFocus(Qt::OtherFocusReason); });
    connect(m_passwordTextField, &QLineEdit::returnPressed, this, &ChoiceViewController::pushToLoad);

    m_loginBtn = filledButton(QRectF(40, inForm(loginTop), 240, 40), QStringLiteral("登录"), kBlue, form);
    m_loginBtn->setObjectName(QStringLiteral("loginBtn"));
    connect(m_loginBtn, &QAbstractButton::clicked, this, &ChoiceViewController::pushToLoad);
    KeyboardClearance::keep(form, KeyboardClearance::Way::Lift, 10);

    const double qqTop = loginTop + 40 + 20;
    m_QQLoginBtn = filledButton(QRectF(40, qqTop, 240, 40), QStringLiteral("QQ账号登录"), QColor(255, 102, 102), back);
    m_QQLoginBtn->setObjectName(QStringLiteral("QQLoginBtn"));
    m_QQLoginBtn->setImage(ImageLibrary::imageNamed(QStringLiteral("common_QQLoginSign.png")));
    m_QQLoginBtn->setAdjustsImageWhenHighlighted(false);
    connect(m_QQLoginBtn, &QAbstractButton::clicked, this, &ChoiceViewController::QQLogin);

    const double noteTop = qqTop + 40 + 10;
    QLabel* note1 = CommonHelp::createLabelWithFrame(QRectF(0, noteTop, 320, 15), QStringLiteral("使用QQ账号登录，"),
                                                     kNoteGrey, AppFont::font(14), back);
    note1->setAlignment(Qt::AlignCenter);
    QLabel* note2 = CommonHelp::createLabelWithFrame(QRectF(0, noteTop + 15 + 5, 320, 15),
                                                     QStringLiteral("即可将健康数据同步至QQ健康哦～"), kNoteGrey,
                                                     AppFont::font(14), back);
    note2->setAlignment(Qt::AlignCenter);

    const double rowTop = H - 30 - (fourInch ? 20 : 10);
    const auto rowButton = [&](const char* name, const QString& title, double x, void (ChoiceViewController::*action)()) {
        Button* button = CommonHelp::createButtonWithFrameAndTitle(QRectF(x, rowTop, 160, 30), title, QString(), nullptr,
                                                                   nullptr, back);
        button->setObjectName(QLatin1String(name));
        button->setTitleColor(kBottomRow);
        button->setTitleFont(AppFont::font(15));
        connect(button, &QAbstractButton::clicked, this, action);
        return button;
    };
    m_forgetBtn = rowButton("forgetBtn", QStringLiteral("忘记密码"), 0, &ChoiceViewController::passwordForget);
    CommonHelp::createViewWithFrame(QRectF(160, rowTop + 15 - 8, 1, 15), kBottomRow, back);
    m_registerBtn = rowButton("registerBtn", QStringLiteral("注册"), 161, &ChoiceViewController::pushToRegister);

    KeyboardDismisser::setupForDismissKeyboard(this);
}

void ChoiceViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(true, animated);
        navigation->interactivePopGestureRecognizer()->setEnabled(false);
    }
    StatusBar::setHidden(true);
    m_isTouchedLogin = false;
    m_userNameTextField->setText(UserDefaults::standard().stringForKey(QStringLiteral("DefaultShowEmail")));
}

void ChoiceViewController::viewDidAppear(bool animated)
{
    QuenvarBaseViewController::viewDidAppear(animated);
    HeightSampleStore* store = HeightSampleStore::shared();
    if (store && store->isHealthDataAvailable())
        m_healthStore = store;
}

void ChoiceViewController::resignFields()
{
    m_userNameTextField->clearFocus();
    m_passwordTextField->clearFocus();
}

void ChoiceViewController::startOverlay()
{
    sharedOverlay() =
        LoadAnimationView::startOnPage(m_backgroundImageView, sharedOverlay(), QRectF(130, ScreenProfile::height() / 2.0 - 30, 60, 60));
}

void ChoiceViewController::stopOverlay()
{
    if (sharedOverlay())
        sharedOverlay()->stopAnimating();
}

void ChoiceViewController::pushToLoad()
{
    if (m_isTouchedLogin)
        return;
    m_isTouchedLogin = true;
    resignFields();
    if (m_userNameTextField->text().isEmpty()) {
        CommonHelp::alertWithMessage(choiceText("ChoiceViewController_noname"));
        m_isTouchedLogin = false;
        return;
    }
    LoadToDB(m_passwordTextField->text());
}

void ChoiceViewController::LoadToDB(const QString& password)
{
    AccountWipe::wipeKeepingVersionNotice();
    startOverlay();
    if (!QuenvarClient::isReachable()) {
        (new AlertView(choiceText("warm_alert"), choiceText("noNetWork"), choiceText("ok"), {}))->show();
        m_isTouchedLogin = false;
        stopOverlay();
        return;
    }
    QPointer<ChoiceViewController> self(this);
    const QVariantMap params{{QStringLiteral("user_name"), m_userNameTextField->text()},
                             {QStringLiteral("password"), password}};
    QuenvarClient::sharedClient()->Load(params, [self](const QVariant& result, const std::optional<ClientError>& error) {
        if (self)
            self->signInReplied(result, error);
    });
}

void ChoiceViewController::signInReplied(const QVariant& result, const std::optional<ClientError>& error)
{
    if (error || result.typeId() != QMetaType::QVariantMap) {
        failed(error);
        return;
    }
    const QVariantMap record = result.toMap();
    SignedInAccountStore::Options options;
    options.forgetsQQSignIn = true;
    options.savesHeightSample = true;
    options.shownAccount = m_userNameTextField->text();
    const QVariantMap owner = SignedInAccountStore::store(record, options);
    stopOverlay();

    switch (FirstLoginRouting::routeSignedIn(owner.value(QStringLiteral("serverID")),
                                             SignedInAccountStore::hasBoundScales(record),
                                             NumberText::intValue(owner.value(QStringLiteral("role_type"))))) {
    case FirstLoginRouting::Next::MainScreen:
        goToMain();
        break;
    case FirstLoginRouting::Next::CircleManagerHome:
        goToCircleHome();
        break;
    case FirstLoginRouting::Next::BindDevice:
        goToBindDevice();
        break;
    }
    m_isTouchedLogin = false;
}

void ChoiceViewController::failed(const std::optional<ClientError>& error)
{
    stopOverlay();
    if (ServerErrorText::isSessionKicked(error)) {
        SignInScreenRoute::signOutAfterSessionKicked(this);
        return;
    }
    CommonHelp::alertWithMessage(ServerErrorText::shownText(error));
    m_isTouchedLogin = false;
}

void ChoiceViewController::goToMain()
{
    stopOverlay();
    // A profile without a birthday cannot be weighed with: it is completed first.
    if (QuenvarUserDefault::NeedToGetUserInfo()) {
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(Destinations::profileCompletionPage.make(), true);
        return;
    }
    SignInScreenRoute::replaceRoot(this, Destinations::mainScreen.make());
}

void ChoiceViewController::goToBindDevice()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(Destinations::bindDevicePage.make(1), true);
}

void ChoiceViewController::goToCircleHome()
{
    SignInScreenRoute::replaceRoot(this, new QuenvarBaseUINavigationController(Destinations::circleManagerHome.make()));
}

void ChoiceViewController::passwordForget()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new ForgetPasswordViewController, true);
}

void ChoiceViewController::pushToRegister()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(Destinations::registerPage.make(), true);
}

void ChoiceViewController::QQLogin()
{
    QQClient::shared()->setSessionDelegate(this);
    QQClient::shared()->authorize({QStringLiteral("get_simple_userinfo")});
}

void ChoiceViewController::tencentDidLogin()
{
    QQClient* client = QQClient::shared();
    if (client->accessToken().isEmpty())
        return;
    const QVariantMap information =
        ThirdPartyLogin::tokenInformation(client->accessToken(), client->openId(), client->expirationDate());
    ThirdPartyLogin::saveQQLoginInformation(information);
    if (m_isTouchedLogin)
        return;

    resignFields();
    AccountWipe::wipeKeepingVersionNotice();
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(QStringLiteral("无网络连接，请先打开网络"));
        return;
    }
    startOverlay();
    m_isTouchedLogin = true;
    QPointer<ChoiceViewController> self(this);
    const QVariantMap params{{QStringLiteral("qq_openid"), information.value(QStringLiteral("saveQQLoginOpenId"))}};
    QuenvarClient::sharedClient()->Load(params, [self](const QVariant& result, const std::optional<ClientError>& error) {
        if (self)
            self->qqSignInReplied(result, error);
    });
}

void ChoiceViewController::qqSignInReplied(const QVariant& result, const std::optional<ClientError>& error)
{
    if (error || result.typeId() != QMetaType::QVariantMap) {
        failed(error);
        return;
    }
    const QVariantMap record = result.toMap();
    m_QQLoginSuccess = NumberText::intValue(record.value(QStringLiteral("openid_flag"))) != -1;
    if (m_QQLoginSuccess)
        m_QQLoginSuccessResults = record;
    QQClient::shared()->getUserInfo();
    m_isTouchedLogin = false;
}

void ChoiceViewController::tencentDidNotLogin(bool) {}

void ChoiceViewController::tencentDidNotNetWork() {}

void ChoiceViewController::getUserInfoResponse(const QQApiResponse& response)
{
    stopOverlay();
    ThirdPartyLogin::saveQQLoginInformation(
        ThirdPartyLogin::mergedWithQQProfile(ThirdPartyLogin::getQQLoginInformation(), response.jsonResponse));

    if (!m_QQLoginSuccess) {
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(new BindAccountToQQViewController, true);
        return;
    }

    SignedInAccountStore::Options options;
    options.savesHeightSample = true;
    options.shownAccount = m_userNameTextField->text();
    const QVariantMap owner = SignedInAccountStore::store(m_QQLoginSuccessResults, options);

    if (FirstLoginRouting::routeSignedIn(owner.value(QStringLiteral("serverID")),
                                         SignedInAccountStore::hasBoundScales(m_QQLoginSuccessResults), std::nullopt)
        == FirstLoginRouting::Next::BindDevice)
        goToBindDevice();
    else
        goToMain();
}
