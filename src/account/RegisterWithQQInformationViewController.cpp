#include "account/RegisterWithQQInformationViewController.h"

#include "account/CredentialsFormWidgets.h"
#include "account/VerificationCodeFlow.h"
#include "account/rules/ThirdPartyLogin.h"
#include "api/QuenvarClient.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextField.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/LoadAnimationView.h"
#include "ui/PageBackground.h"
#include "ui/ServerErrorText.h"
#include "ui/SignInScreenRoute.h"

using Widgets = CredentialsFormWidgets;

namespace {
}

RegisterWithQQInformationViewController::RegisterWithQQInformationViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("RegisterWithQQInformationViewController"));
}

void RegisterWithQQInformationViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    setTitle(QStringLiteral("快速注册"));
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));

    const int H = ScreenProfile::height();
    m_form = Widgets::formScrollView(QStringLiteral("formView"), 100, this);
    m_form->setScrollDelegate(this);
    QWidget* content = m_form->contentView();

    const QImage logo = Widgets::tinted(QStringLiteral("common_logo.png"), Widgets::Tint::Luminosity);
    const QSizeF logoSize = ImageLibrary::pointSize(logo);
    auto* logoView = new ImageView(logo, content);
    logoView->setObjectName(QStringLiteral("logoImageView"));
    const QRectF logoFrame(160 - logoSize.width() / 2, 0.12 * H - logoSize.height() / 2, logoSize.width(), logoSize.height());
    logoView->setGeometry(logoFrame.toRect());
    logoView->show();

    const QRectF accountFrame(23, logoFrame.bottom() + 30, 274, 44);
    ImageView* accountBox = Widgets::fieldBox(accountFrame, QStringLiteral("register_account.png"),
                                              Widgets::Tint::Luminosity, content);
    m_accountTextField = Widgets::textField(QRectF(44, 0, 230, 44), QStringLiteral("手机号"), 15, accountBox);
    m_accountTextField->setObjectName(QStringLiteral("accountTextField"));
    m_accountTextField->setCursorColor(Widgets::themeColor());
    m_accountTextField->setKeyboardType(TextField::KeyboardType::NumberPad);

    // The code row: a bordered field, the verdict mark and the code button.
    const CredentialsFormWidgets::CodeRow codeRow = Widgets::qqCodeRow(accountFrame.bottom() + 20, content);
    m_identifyingCodeTextField = codeRow.field;
    m_getIdentifyingCodeButton = codeRow.button;
    ImageView* mark = codeRow.mark;
    const QRectF codeFrame = QRectF(codeRow.field->geometry());

    const QRectF passwordFrame(23, codeFrame.bottom() + 20, 274, 44);
    ImageView* passwordBox = Widgets::fieldBox(passwordFrame, QStringLiteral("register_pwd.png"),
                                               Widgets::Tint::Luminosity, content);
    m_passwordTextField = Widgets::textField(QRectF(44, 0, 230, 44), QStringLiteral("密码:6-16位数字/字母"), 15, passwordBox);
    m_passwordTextField->setObjectName(QStringLiteral("passwordTextField"));
    m_passwordTextField->setCursorColor(Widgets::themeColor());
    m_passwordTextField->setSecureTextEntry(true);
    connect(m_passwordTextField, &TextField::beganEditing, this, [this] {
        // Lifts the form so the password row clears the keyboard.
        m_form->setContentOffset(QPointF(0, ScreenProfile::isFourInch() ? 20 : 100), true);
    });

    Button* confirm = Widgets::themeButton(QRectF(23, passwordFrame.bottom() + 50, 274, 40), QStringLiteral("确定"), 17, 10,
                                           content);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    connect(confirm, &QAbstractButton::clicked, this, &RegisterWithQQInformationViewController::confirmRegister);

    m_codeFlow = new VerificationCodeFlow(VerificationCodeFlow::qqPhoneBindingStyle(), this, m_accountTextField,
                                          m_identifyingCodeTextField, m_getIdentifyingCodeButton, mark);
}

void RegisterWithQQInformationViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void RegisterWithQQInformationViewController::endEditing()
{
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    m_form->setContentOffset(QPointF(0, 0), true);
}

void RegisterWithQQInformationViewController::confirmRegister()
{
    const QString phone = m_accountTextField->text();
    const QString code = m_identifyingCodeTextField->text();
    if (phone.isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("用户名不能为空！"));
        return;
    }
    if (code.isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("请输入验证码！"));
        return;
    }
    // The code must be the one sent to the number in the field.
    if (!m_codeFlow->acceptsCode(code, phone)) {
        CommonHelp::alertWithMessage(QStringLiteral("验证码错误！"));
        return;
    }
    if (m_codeFlow->isBusy())
        return;
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(QStringLiteral("请保持网络畅通！"));
        return;
    }

    m_loadAnimationView =
        LoadAnimationView::startOnPage(this, m_loadAnimationView, QRectF(130, ScreenProfile::height() / 2.0 - 30, 60, 60));
    m_codeFlow->setBusy(true);

    DBUser users;
    const QVariantMap owner = users.findWithUid(QStringLiteral("1"));
    QVariantMap params{{QStringLiteral("user_id"), owner.value(QStringLiteral("serverID"))},
                       {QStringLiteral("login"), phone},
                       {QStringLiteral("password"), m_passwordTextField->text()},
                       {QStringLiteral("qq_openid"),
                        ThirdPartyLogin::getQQLoginInformation().value(QStringLiteral("saveQQLoginOpenId"))},
                       {QStringLiteral("terminal_user_session_key"), users.getUserSession()}};
    QPointer<RegisterWithQQInformationViewController> self(this);
    QuenvarClient::sharedClient()->bindPhone(params, [self, phone](const QVariant&, const std::optional<ClientError>& error) {
        if (self)
            self->bindReplied(error, phone);
    });
}

void RegisterWithQQInformationViewController::bindReplied(const std::optional<ClientError>& error, const QString& login)
{
    if (error) {
        if (ServerErrorText::isSessionKicked(error)) {
            m_loadAnimationView->stopAnimating();
            SignInScreenRoute::signOutAfterSessionKicked(this);
            return;
        }
        CommonHelp::alertWithMessage(ServerErrorText::shownText(error));
        m_loadAnimationView->stopAnimating();
        m_codeFlow->setBusy(false);
        return;
    }

    // The phone keeps the account's new name, not its password.
    DBUser().andUserName(login, login, QString());
    const QVariantMap current = QuenvarUserDefault::GetCurrentUser();
    if (!current.isEmpty() && NumberText::intValue(current.value(QStringLiteral("usertype"))) == 0) {
        QVariantMap renamed = current;
        renamed.insert(QStringLiteral("user_name"), login);
        QuenvarUserDefault::SaveCurrentUser(renamed);
    }
    back();
    m_loadAnimationView->stopAnimating();
    m_codeFlow->setBusy(false);
}

void RegisterWithQQInformationViewController::scrollViewTapped(ScrollView*)
{
    endEditing();
}
