#include "account/BRegisterViewController.h"

#include "platform/kit/TextField.h"
#include "account/AccountTexts.h"
#include "account/CredentialsFormWidgets.h"
#include "platform/kit/ScrollView.h"
#include "account/VerificationCodeFlow.h"
#include "api/QuenvarClient.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "store/ServerRecordConverters.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/LoadAnimationView.h"
#include "ui/PageBackground.h"
#include "ui/ServerErrorText.h"
#include "ui/SignInScreenRoute.h"

using Widgets = CredentialsFormWidgets;

namespace {

QString text(const char* key)
{
    return AccountTexts::text(QLatin1String(key));
}
} // namespace

BRegisterViewController::BRegisterViewController(const QVariantMap& infoDic, QWidget* parent)
    : QuenvarBaseViewController(parent), m_params(infoDic)
{
    setObjectName(QStringLiteral("BRegisterViewController"));
    PageBackground::fill(this);
}

void BRegisterViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { backToChoice(); }));

    const bool fourInch = ScreenProfile::isFourInch();
    const auto y = [fourInch](int tall, int small) { return fourInch ? tall : small; };

    m_backScrollView = Widgets::formScrollView(QStringLiteral("backScrollView"), 180, this);
    m_backScrollView->setScrollDelegate(this);
    QWidget* content = m_backScrollView->contentView();

    ImageView* description = CommonHelp::createImageViewWithFrame(
        QRectF(2, 0, 320, 145), QStringLiteral("my_BRegister_description.png"), content);
    description->setObjectName(QStringLiteral("registerDescription"));

    const auto setUp = [this](TextField* field, const char* name, const char* placeholderKey) {
        field->setObjectName(QLatin1String(name));
        field->setPlaceholder(text(placeholderKey), Widgets::placeholderColor());
        field->setHidesPlaceholderWhileEditing(true);
        connect(field, &TextField::beganEditing, this, [this, field] { fieldBeganEditing(field); });
        connect(field, &QLineEdit::returnPressed, this, [this] { m_accountTextField->clearFocus(); });
    };

    ImageView* accountBox = Widgets::fieldBox(QRectF(23, y(165, 153), 274, 44), QStringLiteral("register_account.png"),
                                              Widgets::Tint::Luminosity, content);
    m_accountTextField = Widgets::textField(QRectF(44, 0, 230, 44), QString(), 15, accountBox);
    setUp(m_accountTextField, "accountTextField", "BRegisterViewController_account");
    m_accountTextField->setKeyboardType(TextField::KeyboardType::NumberPad);

    const QRectF codeBoxFrame(23, y(229, 205), 99, 44);
    ImageView* codeBox = Widgets::fieldBox(codeBoxFrame, QStringLiteral("register_identifyCode.png"), Widgets::Tint::Flat,
                                           content);
    m_identifyCodeTextField = Widgets::textField(QRectF(2, 0, 99, 44), QString(), 15, codeBox);
    setUp(m_identifyCodeTextField, "identifyCodeTextField", "BRegisterViewController_addCode");
    m_identifyCodeTextField->setAlignment(Qt::AlignCenter);
    m_identifyCodeTextField->setKeyboardType(TextField::KeyboardType::NumberPad);
    m_identifyCodeVerifySign = Widgets::codeMark(codeBoxFrame, content);

    m_getIdentifyCode = Widgets::themeButton(QRectF(177, y(229, 205), 99, 44), text("BRegisterViewController_getCode"),
                                             15, 10, content);
    m_getIdentifyCode->setObjectName(QStringLiteral("getIdentifyCode"));

    ImageView* passwordBox = Widgets::fieldBox(QRectF(23, y(293, 257), 274, 44), QStringLiteral("register_pwd.png"),
                                               Widgets::Tint::Luminosity, content);
    m_passwordTextField = Widgets::textField(QRectF(40, 0, 234, 44), QString(), 15, passwordBox);
    setUp(m_passwordTextField, "passwordTextField", "BRegisterViewController_password");
    m_passwordTextField->setSecureTextEntry(true);

    ImageView* userNameBox = Widgets::fieldBox(QRectF(23, y(357, 309), 274, 44), QStringLiteral("register_username.png"),
                                               Widgets::Tint::Flat, content);
    m_userNameTextField = Widgets::textField(QRectF(40, 0, 234, 44), QString(), 15, userNameBox);
    setUp(m_userNameTextField, "userNameTextField", "BRegisterViewController_username");

    Widgets::informButton(QRectF(85, y(426, 360), 149, 43), [this] { conformButtonClicked(); }, this, content);

    m_codeFlow = new VerificationCodeFlow(VerificationCodeFlow::familyMemberStyle(), this, m_accountTextField,
                                          m_identifyCodeTextField, m_getIdentifyCode, m_identifyCodeVerifySign);
}

void BRegisterViewController::fieldBeganEditing(TextField* field)
{
    const bool fourInch = ScreenProfile::isFourInch();
    int offset = -1;
    if (field == m_identifyCodeTextField && !fourInch)
        offset = 50;
    else if (field == m_passwordTextField)
        offset = fourInch ? 60 : 130;
    else if (field == m_userNameTextField)
        offset = fourInch ? 150 : 180;
    if (offset >= 0)
        m_backScrollView->setContentOffset(QPointF(0, offset), true);
}

void BRegisterViewController::fingerTouched()
{
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    m_backScrollView->setContentOffset(QPointF(0, 0), true);
}

void BRegisterViewController::backToChoice()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void BRegisterViewController::goToMain()
{
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(true);
}

void BRegisterViewController::alert(const char* key)
{
    CommonHelp::alertWithMessage(text(key));
}

void BRegisterViewController::conformButtonClicked()
{
    if (m_codeFlow->isBusy())
        return;
    m_codeFlow->setBusy(true);
    const std::optional<QVariantMap> params = getRegisterParams();
    if (!params) {
        m_codeFlow->setBusy(false);
        return;
    }
    registerToDB(*params);
}

std::optional<QVariantMap> BRegisterViewController::getRegisterParams()
{
    const QString account = m_accountTextField->text();
    const QString code = m_identifyCodeTextField->text();
    if (account.isEmpty()) {
        alert("BRegisterViewController_noaccount");
        return std::nullopt;
    }
    if (m_userNameTextField->text().isEmpty()) {
        alert("BRegisterViewController_nousername");
        return std::nullopt;
    }
    if (code.isEmpty()) {
        alert("BRegisterViewController_nocode");
        return std::nullopt;
    }
    // The code must be the one sent to the number in the field.
    if (!m_codeFlow->acceptsCode(code, account)) {
        alert("BRegisterViewController_errorcode");
        return std::nullopt;
    }
    QVariantMap params = m_params;
    params.insert(QStringLiteral("user_name"), account);
    params.insert(QStringLiteral("account_name"), m_userNameTextField->text());
    params.insert(QStringLiteral("password"), m_passwordTextField->text());
    return params;
}

void BRegisterViewController::registerToDB(const QVariantMap&)
{
    m_loadAni = LoadAnimationView::startOnPage(this, m_loadAni, QRectF(120, 150, 60, 60));
    if (!QuenvarClient::isReachable()) {
        m_codeFlow->setBusy(false);
        alert("noNetWork");
        m_loadAni->stopAnimating();
        return;
    }
    QVariantMap request = m_params;
    request.insert(QStringLiteral("login"), m_accountTextField->text());
    request.insert(QStringLiteral("password"), m_passwordTextField->text());
    request.insert(QStringLiteral("account_name"), m_userNameTextField->text());
    QPointer<BRegisterViewController> self(this);
    QuenvarClient::sharedClient()->RegisterBToA(request, [self](const QVariant& result, const std::optional<ClientError>& error) {
        if (self)
            self->registerReplied(result, error);
    });
}

void BRegisterViewController::registerReplied(const QVariant& result, const std::optional<ClientError>& error)
{
    if (error) {
        m_loadAni->stopAnimating();
        if (ServerErrorText::isSessionKicked(error)) {
            SignInScreenRoute::signOutAfterSessionKicked(this);
            return;
        }
        CommonHelp::alertWithMessage(ServerErrorText::shownText(error));
        m_codeFlow->setBusy(false);
        return;
    }

    const QVariantMap user = result.toMap().value(QStringLiteral("user")).toMap();
    const QVariantMap member = QuenvarUserDefault::SetLoadServerUserInfoToDic(user, QStringLiteral("2"));
    DBUser users;
    users.saveUserInfo(member, 2);
    // The member's own row now; without one the current user stays as it was.
    const QVariantMap row = users.findWithNickName(member.value(QStringLiteral("nick_name")).toString());
    if (!row.isEmpty())
        QuenvarUserDefault::SaveCurrentUserInfo(row);

    alert("BRegisterViewController_regSuccess");
    goToMain();
    m_codeFlow->setBusy(false);
    m_loadAni->stopAnimating();
}

void BRegisterViewController::scrollViewTapped(ScrollView*)
{
    fingerTouched();
}
