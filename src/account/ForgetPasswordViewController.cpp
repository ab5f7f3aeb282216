#include "account/ForgetPasswordViewController.h"

#include "platform/kit/TextField.h"
#include "account/CredentialsFormWidgets.h"
#include "platform/kit/ScrollView.h"
#include "account/TimedNotice.h"
#include "account/VerificationCodeFlow.h"
#include "api/QuenvarClient.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/StatusBar.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/LoadAnimationView.h"
#include "ui/PageBackground.h"
#include "ui/ServerErrorText.h"
#include "ui/SignInScreenRoute.h"

using Widgets = CredentialsFormWidgets;

ForgetPasswordViewController::ForgetPasswordViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("ForgetPasswordViewController"));
}

void ForgetPasswordViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("忘记密码"));
    PageBackground::fill(this);

    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { backToChoice(); }));

    m_scrollView = Widgets::formScrollView(QStringLiteral("scrollView"), 0, this);
    m_scrollView->setScrollDelegate(this);
    addTextFields();
}

void ForgetPasswordViewController::addTextFields()
{
    QWidget* content = m_scrollView->contentView();

    ImageView* accountBox = Widgets::fieldBox(QRectF(23, 30, 274, 44), QStringLiteral("register_account.png"),
                                              Widgets::Tint::Luminosity, content);
    m_accountTextField = Widgets::textField(QRectF(44, 0, 230, 44), QStringLiteral("账号"), 15, accountBox);
    m_accountTextField->setObjectName(QStringLiteral("accountTextField"));
    m_accountTextField->setCursorColor(Widgets::themeColor());

    const QRectF codeBoxFrame(23, 94, 99, 44);
    ImageView* codeBox = Widgets::fieldBox(codeBoxFrame, QStringLiteral("register_identifyCode.png"),
                                           Widgets::Tint::Luminosity, content);
    m_verificationTextField = Widgets::textField(QRectF(2, 0, 99, 44), QStringLiteral("输入验证码"), 15, codeBox);
    m_verificationTextField->setObjectName(QStringLiteral("verificationTextField"));
    m_verificationTextField->setAlignment(Qt::AlignCenter);
    m_verificationTextField->setKeyboardType(TextField::KeyboardType::NumberPad);
    m_identifyCodeVerifySign = Widgets::codeMark(codeBoxFrame, content);

    m_getVerificationCode = Widgets::themeButton(QRectF(177, 94, 100, 44), VerificationCodeFlow::idleTitle(), 15, 10, content);
    m_getVerificationCode->setObjectName(QStringLiteral("getVerificationCode"));

    ImageView* passwordBox = Widgets::fieldBox(QRectF(23, 158, 274, 44), QStringLiteral("register_pwd"),
                                               Widgets::Tint::Luminosity, content);
    m_passwordTextField = Widgets::textField(QRectF(40, 0, 234, 44), QStringLiteral("密码:6-16位数字/字母"), 15, passwordBox);
    m_passwordTextField->setObjectName(QStringLiteral("passwordTextField"));
    m_passwordTextField->setSecureTextEntry(true);

    m_conformButton = Widgets::themeButton(QRectF(68, ScreenProfile::isFourInch() ? 346 : 306, 184, 40),
                                           QStringLiteral("确定"), 22, 5, content);
    m_conformButton->setObjectName(QStringLiteral("conformButton"));
    connect(m_conformButton, &QAbstractButton::clicked, this, &ForgetPasswordViewController::conformButtonClicked);

    m_codeFlow = new VerificationCodeFlow(VerificationCodeFlow::passwordResetStyle(), this, m_accountTextField,
                                          m_verificationTextField, m_getVerificationCode, m_identifyCodeVerifySign);
}

void ForgetPasswordViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController()) {
        navigation->interactivePopGestureRecognizer()->setEnabled(false);
        navigation->setNavigationBarHidden(false, animated);
    }
    StatusBar::setHidden(false);
    m_accountTextField->setText(UserDefaults::standard().stringForKey(QStringLiteral("DefaultShowEmail")));
}

void ForgetPasswordViewController::backToChoice()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void ForgetPasswordViewController::performDismiss()
{
    if (m_alertWarring)
        m_alertWarring->dismiss();
    backToChoice();
}

void ForgetPasswordViewController::fingerTouched()
{
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    m_scrollView->setContentOffset(QPointF(0, 0), true);
}

void ForgetPasswordViewController::conformButtonClicked()
{
    if (m_codeFlow->isBusy())
        return;
    const QString account = m_accountTextField->text();
    const QString code = m_verificationTextField->text();
    if (account.isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("账号不能为空"));
        return;
    }
    if (code.isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("验证码不能为空"));
        return;
    }
    // The code must be the one asked for this very account.
    if (!m_codeFlow->acceptsCode(code, account)) {
        CommonHelp::alertWithMessage(QStringLiteral("验证码错误"));
        return;
    }
    QVariantMap params{{QStringLiteral("login"), account},
                       {QStringLiteral("password"), m_passwordTextField->text()},
                       {QStringLiteral("code"), code}};
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(QStringLiteral("无网络连接，请先打开网络！"));
        return;
    }
    m_codeFlow->setBusy(true);
    m_loadAnimationView =
        LoadAnimationView::startOnPage(this, m_loadAnimationView, QRectF(130, rect().center().y() - 100, 60, 60));

    QPointer<ForgetPasswordViewController> self(this);
    QuenvarClient::sharedClient()->ForgetPassword(params, [self](const QVariant&, const std::optional<ClientError>& error) {
        if (self)
            self->resetPasswordReplied(error);
    });
}

void ForgetPasswordViewController::resetPasswordReplied(const std::optional<ClientError>& error)
{
    if (!error) {
        QPointer<ForgetPasswordViewController> self(this);
        m_alertWarring = TimedNotice::show(QStringLiteral("温馨提示"), QStringLiteral("密码修改成功"), this, [self] {
            if (self)
                self->backToChoice();
        });
        m_codeFlow->setBusy(false);
        m_loadAnimationView->stopAnimating();
        return;
    }
    m_loadAnimationView->stopAnimating();
    if (ServerErrorText::isSessionKicked(error)) {
        SignInScreenRoute::signOutAfterSessionKicked(this);
        return;
    }
    CommonHelp::alertWithMessage(ServerErrorText::shownText(error));
    m_codeFlow->setBusy(false);
}

void ForgetPasswordViewController::scrollViewTapped(ScrollView*)
{
    fingerTouched();
}
