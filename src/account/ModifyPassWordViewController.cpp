#include "account/ModifyPassWordViewController.h"

#include "platform/kit/TextField.h"
#include "account/AccountTexts.h"
#include "account/CredentialsFormWidgets.h"
#include "account/TimedNotice.h"
#include "api/QuenvarClient.h"
#include "platform/foundation/NullMarker.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/StatusBar.h"
#include "store/DBUser.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/LoadAnimationView.h"
#include "ui/PageBackground.h"
#include "ui/ServerErrorText.h"
#include "ui/SignInScreenRoute.h"

#include <QMouseEvent>

using Widgets = CredentialsFormWidgets;

namespace {
QString text(const char* key)
{
    return AccountTexts::text(QLatin1String(key));
}

// Presses on the bare page (not on a control) end the editing.
class TapCatcher : public QObject
{
public:
    TapCatcher(QWidget* page, std::function<void()> tapped) : QObject(page), m_tapped(std::move(tapped)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched == parent())
            m_tapped();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_tapped;
};
} // namespace

ModifyPassWordViewController::ModifyPassWordViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("ModifyPassWordViewController"));
    setTitle(text("ModifyPassWordViewController_title"));
    PageBackground::fill(this);
    StatusBar::setHidden(false);
}

void ModifyPassWordViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    installEventFilter(new TapCatcher(this, [this] { fingerTouched(); }));
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { performDismiss(); }));
    addLogo();
    addTextFields();
}

void ModifyPassWordViewController::addLogo()
{
    const int H = ScreenProfile::height();
    auto* logo = new ImageView(Widgets::tinted(QStringLiteral("common_logo.png"), Widgets::Tint::Flat), this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setGeometry(QRectF(105.5, 0.05 * H, 100, 66).toRect());
    logo->show();
}

void ModifyPassWordViewController::addTextFields()
{
    const int H = ScreenProfile::height();
    const auto passwordRow = [&](const char* name, const QString& image, double y, double width, const char* key) {
        ImageView* box = Widgets::fieldBox(QRectF(23, y, width, 44), image, Widgets::Tint::Flat, this);
        TextField* field = Widgets::textField(QRectF(40, 0, width - 40, 44), text(key), 17, box);
        field->setObjectName(QLatin1String(name));
        field->setPlaceholder(text(key), Widgets::placeholderColor());
        field->setHidesPlaceholderWhileEditing(true);
        // Passwords are not shown as they are typed.
        field->setSecureTextEntry(true);
        connect(field, &QLineEdit::returnPressed, this, &ModifyPassWordViewController::fingerTouched);
        return field;
    };
    m_oldPwdTextField = passwordRow("oldPwdTextField", QStringLiteral("my_modifypassword_old"), 0.25 * H, 274,
                                    "ModifyPassWordViewController_oldPassword");
    m_newPwdTextField = passwordRow("newPwdTextField", QStringLiteral("my_modifypassword_new"), 0.4 * H, 273,
                                    "ModifyPassWordViewController_newPassword");

    Widgets::informButton(QRectF(85, H - 164, 149, 43), [this] { conformButtonClicked(); }, this, this);
}

void ModifyPassWordViewController::fingerTouched()
{
    m_oldPwdTextField->clearFocus();
    m_newPwdTextField->clearFocus();
}

void ModifyPassWordViewController::performDismiss()
{
    if (m_alertWarring)
        m_alertWarring->dismiss();
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void ModifyPassWordViewController::conformButtonClicked()
{
    if (m_Mpassword_click)
        return;
    if (!checkTextField())
        return;
    ModifyPaawordToServer(getParams());
}

bool ModifyPassWordViewController::checkTextField()
{
    const QString oldPassword = m_oldPwdTextField->text();
    const QString newPassword = m_newPwdTextField->text();
    if (oldPassword.isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("旧密码不能为空"));
        return false;
    }
    if (newPassword.isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("新密码不能为空"));
        return false;
    }
    if (oldPassword == newPassword) {
        CommonHelp::alertWithMessage(QStringLiteral("不可输入相同密码"));
        return false;
    }
    return true;
}

QVariantMap ModifyPassWordViewController::getParams()
{
    QVariantMap params{{QStringLiteral("password"), m_newPwdTextField->text()},
                       {QStringLiteral("old_password"), m_oldPwdTextField->text()}};
    const QVariant session = DBUser().findWithUid(QStringLiteral("1")).value(QStringLiteral("terminal_user_session_key"));
    if (session.isValid() && !NullMarker::is(session))
        params.insert(QStringLiteral("terminal_user_session_key"), session);
    return params;
}

void ModifyPassWordViewController::ModifyPaawordToServer(const QVariantMap& params)
{
    m_loadAnimation = LoadAnimationView::startCentredOn(this, m_loadAnimation);
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(text("noNetWork"));
        m_loadAnimation->stopAnimating();
        return;
    }
    m_Mpassword_click = true;
    QPointer<ModifyPassWordViewController> self(this);
    QuenvarClient::sharedClient()->GetNewPassword(params, [self](const QVariant&, const std::optional<ClientError>& error) {
        if (self)
            self->changeReplied(error);
    });
}

void ModifyPassWordViewController::changeReplied(const std::optional<ClientError>& error)
{
    if (!error) {
        // The new password is the server's business: the phone keeps no password.
        QPointer<ModifyPassWordViewController> self(this);
        m_alertWarring = TimedNotice::show(text("warm_alert"), text("ModifyPassWordViewController_PasswordIsAccept"), this,
                                           [self] {
                                               if (self)
                                                   self->performDismiss();
                                           });
        m_Mpassword_click = false;
        m_loadAnimation->stopAnimating();
        return;
    }
    if (ServerErrorText::isSessionKicked(error)) {
        m_loadAnimation->stopAnimating();
        SignInScreenRoute::signOutAfterSessionKicked(this);
        return;
    }
    const QString message = ServerErrorText::shownText(error, text("ModifyPassWordViewController_PasswordIsFail"));
    (new AlertView(text("warm_alert"), message, text("ok"), {}))->show();
    m_Mpassword_click = false;
    m_loadAnimation->stopAnimating();
}
