#include "account/FillInUserInfoForQQLoginViewController.h"

#include "account/CredentialsFormWidgets.h"
#include "account/NewAccountOwner.h"
#include "account/QQProfileForm.h"
#include "account/TelvoriaProtocolViewController.h"
#include "account/VerificationCodeFlow.h"
#include "account/rules/ThirdPartyLogin.h"
#include "api/QuenvarClient.h"
#include "ui/ProfileValuePickers.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/StatusBar.h"
#include "platform/kit/TextField.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/HeadImageRoad.h"
#include "ui/Destinations.h"
#include "ui/ImageLibrary.h"
#include "ui/LoadAnimationView.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/ServerErrorText.h"
#include "ui/SignInScreenRoute.h"

#include <QEvent>
#include <QLabel>
#include <QUrl>

using Widgets = CredentialsFormWidgets;

namespace {

const QColor kQQPageColor(250, 250, 250);
const QColor kQQMaleColor(8, 152, 255);
const QColor kQQFemaleColor(255, 102, 102);

// The label's background: the sex's colour, faint, when chosen; else the page's.
void paintSexLabel(QLabel* label, const QColor& color, bool chosen)
{
    QColor background = chosen ? color : kQQPageColor;
    if (chosen)
        background.setAlphaF(0.1);
    label->setStyleSheet(QStringLiteral("QLabel { border-radius: 10px; background: rgba(%1, %2, %3, %4); }")
                             .arg(background.red())
                             .arg(background.green())
                             .arg(background.blue())
                             .arg(background.alpha()));
    label->setProperty("selected", chosen);
}

} // namespace

FillInUserInfoForQQLoginViewController::FillInUserInfoForQQLoginViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("FillInUserInfoForQQLoginViewController"));
}

bool FillInUserInfoForQQLoginViewController::isBusy() const
{
    return m_codeFlow && m_codeFlow->isBusy();
}

void FillInUserInfoForQQLoginViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("填写用户资料"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, kQQPageColor);
    setPalette(colors);
    // The binding screen before this one hides both bars.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    StatusBar::setHidden(false);

    ProfileValuePickers::Member member;
    member.heightMember = [] { return ProfilePickerRules::HeightMember::ManualEntryAdult; };
    member.beforeOpening = [this] {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
    };
    member.ageWarnings = ProfileValuePickers::qqProfileAgeWarnings();
    member.heightUnit = ProfilePickerRules::waistHipUnit();
    member.confirmOnly = true;
    member.look = ProfileValuePickers::Look::QQProfile;
    m_pickers = new ProfileValuePickers(this, member);

    setNavigationItem();
    addScrollView();
    addHeadImageView();
    addChooseSexView();
    addUserNameTextField();
    addChooseRows();
    addOptionView();
    addAgreeTelvoria();
    addConfirmButton();
}

void FillInUserInfoForQQLoginViewController::setNavigationItem()
{
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
}

void FillInUserInfoForQQLoginViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void FillInUserInfoForQQLoginViewController::addScrollView()
{
    _backScrollView = new ScrollView(this);
    _backScrollView->setObjectName(QStringLiteral("backScrollView"));
    _backScrollView->setGeometry(0, 0, 320, ScreenProfile::pageHeight());
    _backScrollView->setShowsVerticalScrollIndicator(false);
    // A tap on the background, not a drag that starts there, closes the keyboard and scrolls back.
    _backScrollView->setScrollDelegate(this);
    _backScrollView->installEventFilter(this);
    _backScrollView->show();
}

bool FillInUserInfoForQQLoginViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _backScrollView && event->type() == QEvent::MouseButtonRelease && m_backgroundPressed) {
        m_backgroundPressed = false;
        tapBackScrollView();
    }
    return QuenvarBaseViewController::eventFilter(watched, event);
}

void FillInUserInfoForQQLoginViewController::tapBackScrollView()
{
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    _backScrollView->setContentOffset(QPointF(0, 0), true);
}

void FillInUserInfoForQQLoginViewController::addHeadImageView()
{
    QWidget* content = _backScrollView->contentView();
    _headImageView = new ImageView(content);
    _headImageView->setObjectName(QStringLiteral("headImageView"));
    _headImageView->setGeometry(108, 10, 104, 104);
    HeadImageRoad::styleHeadImageView(_headImageView, 2);
    _headImageView->show();
    m_road = new HeadImageRoad(this, _headImageView, _backScrollView, HeadImageRoad::qqProfileForm());
    Button* tap = CommonHelp::createButtonWithFrameAndImageName(QRectF(_headImageView->geometry()), QString(),
                                                                [this] { m_road->editPortrait(); }, this, content);
    tap->setObjectName(QStringLiteral("headImageButton"));

    const QString figure =
        ThirdPartyLogin::getQQLoginInformation().value(QStringLiteral("saveQQLoginFigureUrl")).toString();
    if (figure.isEmpty())
        return;
    QPointer<FillInUserInfoForQQLoginViewController> self(this);
    _headImageView->setImageWithURL(QUrl(figure, QUrl::TolerantMode), HeadImageRoad::placeholder(),
                                    ImageDownloader::RetryFailed | ImageDownloader::RefreshCached
                                        | ImageDownloader::AtScreenSize,
                                    [self](const QImage& picture, const QString&) {
                                        // A failed download leaves the placeholder, which is no
                                        // head image to upload.
                                        if (self && !picture.isNull())
                                            self->m_road->takeDownloadedPicture(picture);
                                    });
}

void FillInUserInfoForQQLoginViewController::addChooseSexView()
{
    QWidget* content = _backScrollView->contentView();
    const int top = _headImageView->geometry().bottom() + 1 + 20;
    const struct
    {
        int x;
        const char* figure;
        int figureWidth;
        const char* text;
        QColor color;
        int sex;
        const char* name;
        Button** button;
        QLabel** label;
    } choices[] = {
        {40, "register_gender_male.png", 36, "男", kQQMaleColor, 1, "chooseMale", &_chooseMaleButton, &_chooseMaleLabel},
        {180, "register_gender_female.png", 39, "女", kQQFemaleColor, 0, "chooseFemale", &_chooseFemaleButton,
         &_chooseFemaleLabel},
    };
    for (const auto& choice : choices) {
        const int sex = choice.sex;
        Button* button = CommonHelp::createButtonWithFrameAndImageName(QRectF(choice.x, top, 100, 58), QString(),
                                                                       [this, sex] { chooseSex(sex); }, this, content);
        button->setObjectName(QStringLiteral("%1Button").arg(QLatin1String(choice.name)));
        ImageView* figure = CommonHelp::createImageViewWithFrame(QRectF(0, 0, choice.figureWidth, 58),
                                                                 QLatin1String(choice.figure), button);
        figure->setAttribute(Qt::WA_TransparentForMouseEvents);
        QLabel* label = CommonHelp::createLabelWithFrame(QRectF(choice.figureWidth + 10, 9, 40, 40),
                                                         QString::fromUtf8(choice.text), choice.color, AppFont::font(24),
                                                         button);
        label->setObjectName(QStringLiteral("%1Label").arg(QLatin1String(choice.name)));
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        paintSexLabel(label, choice.color, false);
        *choice.button = button;
        *choice.label = label;
    }
    const QString stored = QQProfileForm::chosenSex(
        ThirdPartyLogin::getQQLoginInformation().value(QStringLiteral("saveQQLoginSex")));
    if (!stored.isEmpty())
        chooseSex(stored == QLatin1String("1") ? 1 : 0);
}

void FillInUserInfoForQQLoginViewController::chooseSex(int sex)
{
    if (sex != 0 && sex != 1)
        return;
    _sex = sex == 1 ? QStringLiteral("1") : QStringLiteral("0");
    paintSexLabel(_chooseMaleLabel, kQQMaleColor, sex == 1);
    paintSexLabel(_chooseFemaleLabel, kQQFemaleColor, sex == 0);
}

void FillInUserInfoForQQLoginViewController::addUserNameTextField()
{
    QWidget* content = _backScrollView->contentView();
    const QRectF frame(23, _chooseMaleButton->geometry().bottom() + 1 + 20, 274, 44);
    ImageView* box = Widgets::fieldBox(frame, QStringLiteral("register_username.png"), Widgets::Tint::Luminosity, content);
    _userNameBackView = box;
    _userNameTextField = Widgets::textField(QRectF(44, 0, 230, 44), QStringLiteral("用户名"), 17, box);
    _userNameTextField->setObjectName(QStringLiteral("userNameTextField"));
    _userNameTextField->setCursorColor(Widgets::themeColor());
    const QString nickName =
        ThirdPartyLogin::getQQLoginInformation().value(QStringLiteral("saveQQLoginNickName")).toString();
    if (!nickName.isEmpty())
        _userNameTextField->setText(nickName);
}

void FillInUserInfoForQQLoginViewController::addChooseRows()
{
    QWidget* content = _backScrollView->contentView();
    qreal top = _userNameBackView->geometry().bottom() + 1 + 20;
    const auto row = [&](const char* icon, const QString& placeholder, const char* name,
                         void (ProfileValuePickers::*open)()) {
        QWidget* box = Widgets::iconBox(QRectF(23, top, 274, 44), QLatin1String(icon),
                                        QStringLiteral("%1Box").arg(QLatin1String(name)), content);
        TextField* field = Widgets::textField(QRectF(44, 0, 150, 44), placeholder, 17, box);
        field->setObjectName(QStringLiteral("%1TextField").arg(QLatin1String(name)));
        // The button over the box takes the taps; the chosen value still reads in black.
        field->setEnabled(false);
        QPalette colors = field->palette();
        colors.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
        field->setPalette(colors);
        // The pickers close the keyboard before they open. Called on a captured pointer, not on the
        // member: GCC 12's vptr sanitizer evaluates `(m_pickers->*open)` wrongly and stops that build.
        ProfileValuePickers* pickers = m_pickers;
        Button* entry = CommonHelp::createButtonWithFrameAndImageName(QRectF(0, 0, 274, 44), QString(),
                                                                      [pickers, open] { (pickers->*open)(); }, this, box);
        entry->setObjectName(QStringLiteral("%1Entry").arg(QLatin1String(name)));
        top += 44 + 20;
        return field;
    };
    _birthdayTextField = row("register_birthday.png", QStringLiteral("生日"), "birthday", &ProfileValuePickers::tapBirthday);
    _heightTextField = row("register_shengao.png", QStringLiteral("身高"), "height", &ProfileValuePickers::tapHeight);
    _waistlineAndHipTextField = row("register_waistHipRatio.png", QStringLiteral("腰臀围（可选）"), "waistlineAndHip",
                                    &ProfileValuePickers::tapWaistHipRatio);
    _chooseWaistlineAndHipBackView = _waistlineAndHipTextField->parentWidget();

    connect(m_pickers, &ProfileValuePickers::birthdayConfirmed, this,
            [this] { _birthdayTextField->setText(m_pickers->_birthday); });
    connect(m_pickers, &ProfileValuePickers::heightConfirmed, this,
            [this] { _heightTextField->setText(QStringLiteral("%1 cm").arg(m_pickers->_height)); });
    connect(m_pickers, &ProfileValuePickers::waistHipConfirmed, this, [this] {
        _waistlineAndHipTextField->setText(QStringLiteral("%1cm / %2cm").arg(m_pickers->_waist).arg(m_pickers->_hip));
    });
}

void FillInUserInfoForQQLoginViewController::addOptionView()
{
    QWidget* content = _backScrollView->contentView();
    _optionView = CommonHelp::createViewWithFrame(
        QRectF(0, _chooseWaistlineAndHipBackView->geometry().bottom() + 1 + 30, 320, 250), QColor(240, 240, 240), content);
    _optionView->setObjectName(QStringLiteral("optionView"));
    CommonHelp::createLabelWithFrame(QRectF(23, 15, 100, 20), QStringLiteral("可选项"), Qt::black, AppFont::font(14),
                                     _optionView);
    Button* explain = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(270, 15, 21, 21), QStringLiteral("common_explainSign.png"), [this] { explainOption(); }, this, _optionView);
    explain->setObjectName(QStringLiteral("explainButton"));

    // The phone row.
    const QRectF accountFrame(23, 50, 274, 44);
    ImageView* accountBox = Widgets::fieldBox(accountFrame, QStringLiteral("register_account.png"),
                                              Widgets::Tint::Luminosity, _optionView);
    _accountTextField = Widgets::textField(QRectF(44, 0, 230, 44), QStringLiteral("手机号"), 15, accountBox);
    _accountTextField->setObjectName(QStringLiteral("accountTextField"));
    _accountTextField->setCursorColor(Widgets::themeColor());
    _accountTextField->setKeyboardType(TextField::KeyboardType::NumberPad);

    // The code row.
    const CredentialsFormWidgets::CodeRow code = Widgets::qqCodeRow(accountFrame.bottom() + 20, _optionView);
    _identifyingCodeTextField = code.field;
    m_codeFlow = new VerificationCodeFlow(VerificationCodeFlow::qqProfileStyle(), this, _accountTextField,
                                          _identifyingCodeTextField, code.button, code.mark);

    // The password row; the password is typed in plain view.
    const QRectF passwordFrame(23, code.field->geometry().bottom() + 1 + 20, 274, 44);
    ImageView* passwordBox = Widgets::fieldBox(passwordFrame, QStringLiteral("register_pwd.png"),
                                               Widgets::Tint::Luminosity, _optionView);
    _passwordTextField = Widgets::textField(QRectF(44, 0, 230, 44), QStringLiteral("密码:6-16位数字/字母"), 15, passwordBox);
    _passwordTextField->setObjectName(QStringLiteral("passwordTextField"));
    _passwordTextField->setCursorColor(Widgets::themeColor());

    const struct
    {
        TextField* field;
        QQProfileForm::OptionalField which;
    } lifted[] = {{_accountTextField, QQProfileForm::OptionalField::Phone},
                  {_identifyingCodeTextField, QQProfileForm::OptionalField::Code},
                  {_passwordTextField, QQProfileForm::OptionalField::Password}};
    for (const auto& entry : lifted) {
        const int which = static_cast<int>(entry.which);
        connect(entry.field, &TextField::beganEditing, this, [this, which] { liftOptionalField(which); });
    }
}

void FillInUserInfoForQQLoginViewController::liftOptionalField(int field)
{
    const int d = QQProfileForm::keyboardOffset(static_cast<QQProfileForm::OptionalField>(field),
                                                ScreenProfile::isFourInch());
    _backScrollView->setContentOffset(QPointF(0, _optionView->geometry().top() + d), false);
}

void FillInUserInfoForQQLoginViewController::explainOption()
{
    delete _explainBackView;
    Button* bubble = CommonHelp::createButtonWithFrameAndImageName(QRectF(21.5, 36, 277, 94), QString(),
                                                                   [this] { tapToDismissExplainSign(); }, this,
                                                                   _optionView);
    bubble->setObjectName(QStringLiteral("explainBackView"));
    bubble->setBackgroundImage(ImageLibrary::imageNamed(QStringLiteral("qqLogin_fillInImformation_optionExplain.png")));
    bubble->setAdjustsImageWhenHighlighted(false);
    QLabel* text = CommonHelp::createLabelWithFrame(
        QRectF(10, 10, 257, 74),
        QStringLiteral("<div style=\"line-height: 170%;\">验证您的手机及设置密码后，您可直接通过您的手机号及密码登录本APP，"
                       "并可与QQ数据同步</div>"),
        Qt::white, AppFont::font(14), bubble);
    text->setObjectName(QStringLiteral("explainLabel"));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    bubble->raise();
    _explainBackView = bubble;
}

void FillInUserInfoForQQLoginViewController::tapToDismissExplainSign()
{
    if (_explainBackView)
        _explainBackView->deleteLater();
    _explainBackView = nullptr;
}

void FillInUserInfoForQQLoginViewController::addAgreeTelvoria()
{
    _telvoriaProtocol = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(80, _optionView->geometry().bottom() + 1 + 20, 160, 20), QString(), [this] { agreeProtocal(); }, this,
        _backScrollView->contentView());
    _telvoriaProtocol->setObjectName(QStringLiteral("telvoriaProtocol"));
    _telvoriaProtocol->setTitle(QStringLiteral("同意《Telvoria协议》"));
    _telvoriaProtocol->setTitleColor(Widgets::themeColor());
    _telvoriaProtocol->setTitleFont(AppFont::font(13));
    _telvoriaProtocol->setImage(Widgets::tinted(QStringLiteral("register_check.png"), Widgets::Tint::Luminosity));
    _telvoriaProtocol->setAdjustsImageWhenHighlighted(false);
}

void FillInUserInfoForQQLoginViewController::agreeProtocal()
{
    presentViewController(new QuenvarBaseUINavigationController(new TelvoriaProtocolViewController), true);
}

void FillInUserInfoForQQLoginViewController::addConfirmButton()
{
    const QRectF frame(70, _telvoriaProtocol->geometry().bottom() + 1 + 20, 180, 40);
    _confirmButton = CommonHelp::createButtonWithFrameAndImageName(frame, QString(), [this] { confirmAllInformation(); },
                                                                   this, _backScrollView->contentView());
    _confirmButton->setObjectName(QStringLiteral("confirmButton"));
    _confirmButton->setTitle(QStringLiteral("确定"));
    _confirmButton->setTitleColor(Qt::white);
    _confirmButton->setTitleFont(AppFont::font(20));
    _confirmButton->setBackgroundColor(kQQFemaleColor);
    _confirmButton->setCornerRadius(10);
    _backScrollView->setContentSize(QSize(320, qRound(frame.bottom()) + 100));
}

QQProfileForm FillInUserInfoForQQLoginViewController::form() const
{
    QQProfileForm values;
    values.userName = _userNameTextField->text();
    values.birthday = _birthdayTextField->text();
    values.height = m_pickers->_height;
    values.sex = _sex;
    values.phone = _accountTextField->text();
    values.code = _identifyingCodeTextField->text();
    if (!m_codeFlow->smscode().isNull())
        values.smscode = m_codeFlow->smscode();
    values.codeNumber = m_codeFlow->codeNumber();
    values.password = _passwordTextField->text();
    values.openId = ThirdPartyLogin::getQQLoginInformation().value(QStringLiteral("saveQQLoginOpenId")).toString();
    // "0" until an accepted pair.
    values.waistline = QString::number(m_pickers->_waist);
    values.hip = QString::number(m_pickers->_hip);
    values.avatarHave = m_road->flag();
    return values;
}

void FillInUserInfoForQQLoginViewController::confirmAllInformation()
{
    if (isBusy())
        return;
    const QQProfileForm values = form();
    if (const std::optional<QString> refusal = values.refusal()) {
        CommonHelp::alertWithMessage(*refusal);
        return;
    }
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(QStringLiteral("无网络连接，请先打开网络！"));
        return;
    }
    m_codeFlow->setBusy(true);
    _loadAnimationView =
        LoadAnimationView::startOnPage(this, _loadAnimationView, QRectF(130, ScreenProfile::height() / 2.0 - 30, 60, 60));

    QVariantMap params = values.signUpRequest();
    const QString phone = values.phone;
    QPointer<FillInUserInfoForQQLoginViewController> self(this);
    QuenvarClient::sharedClient()->QQRegister(params, [self, phone](const QVariant& data,
                                                                     const std::optional<ClientError>& error) {
        if (self)
            self->signUpReplied(data, error, phone);
    });
}

void FillInUserInfoForQQLoginViewController::signUpReplied(const QVariant& data, const std::optional<ClientError>& error,
                                                           const QString& phone)
{
    if (error || data.typeId() != QMetaType::QVariantMap) {
        if (ServerErrorText::isSessionKicked(error)) {
            SignInScreenRoute::signOutAfterSessionKicked(this);
            return;
        }
        CommonHelp::alertWithMessage(ServerErrorText::shownText(error));
        m_codeFlow->setBusy(false);
        if (_loadAnimationView)
            _loadAnimationView->stopAnimating();
        return;
    }
    NewAccountOwner::store(data.toMap(), phone);
    // A new account always goes on to bind a scale.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(Destinations::bindDevicePage.make(1), true);
    m_codeFlow->setBusy(false);
    if (_loadAnimationView)
        _loadAnimationView->stopAnimating();
}

void FillInUserInfoForQQLoginViewController::scrollViewTapped(ScrollView*)
{
    m_backgroundPressed = true;
}

void FillInUserInfoForQQLoginViewController::scrollViewDidScroll(ScrollView*)
{
    m_backgroundPressed = false;
}
