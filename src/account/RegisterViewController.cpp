#include "account/RegisterViewController.h"

#include "account/AccountTexts.h"
#include "account/CredentialsFormWidgets.h"
#include "account/NewAccountOwner.h"
#include "account/RegistrationForm.h"
#include "account/SignedInAccountStore.h"
#include "account/TelvoriaProtocolViewController.h"
#include "account/VerificationCodeFlow.h"
#include "api/QuenvarClient.h"
#include "ui/PageBackground.h"
#include "ui/ProfileValuePickers.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextField.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/HeadImageRoad.h"
#include "ui/Destinations.h"
#include "ui/LoadAnimationView.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/ServerErrorText.h"
#include "ui/SignInScreenRoute.h"

#include <QEvent>
#include <QLabel>

using Widgets = CredentialsFormWidgets;

namespace {

QString registerText(const char* key)
{
    return AccountTexts::text(QLatin1String(key));
}

constexpr int kRegisterRowX = 23;
constexpr int kRegisterFirstRowY = 134;
constexpr int kRegisterRowStep = 64;

QRectF registerRowFrame(int index, int width = 259)
{
    return QRectF(kRegisterRowX, kRegisterFirstRowY + index * kRegisterRowStep, width, 44);
}

} // namespace

RegisterViewController::RegisterViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("RegisterViewController"));
    setTitle(registerText("RegisterViewController_title"));
    // A head image left by an earlier form must never be uploaded with this account.
    HeadImageRoad::deleteHeadFile();
}

bool RegisterViewController::isBusy() const
{
    return m_codeFlow && m_codeFlow->isBusy();
}

void RegisterViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));

    _scrollView = new ScrollView(this);
    _scrollView->setObjectName(QStringLiteral("scrollView"));
    _scrollView->setGeometry(0, 0, 320, ScreenProfile::pageHeight());
    _scrollView->setContentSize(QSize(320, 830));
    _scrollView->setShowsVerticalScrollIndicator(false);
    // A tap on the background, not a drag that starts there, closes the keyboard and scrolls back.
    _scrollView->setScrollDelegate(this);
    _scrollView->installEventFilter(this);
    _scrollView->show();

    ProfileValuePickers::Member member;
    member.heightMember = [] { return ProfilePickerRules::HeightMember::ManualEntryAdult; };
    member.beforeOpening = [this] {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
    };
    member.ageWarnings = ProfileValuePickers::registrationAgeWarnings();
    member.confirmOnly = true;
    member.look = ProfileValuePickers::Look::Registration;
    member.heightUnit = ProfilePickerRules::waistHipUnit();
    m_pickers = new ProfileValuePickers(this, member);

    addHeadImageView();
    addTextFields();
    addSexAndAgreement();
}

void RegisterViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    if (_protocolButton)
        _protocolButton->setTitleColor(Widgets::themeColor());
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

void RegisterViewController::addHeadImageView()
{
    _headImageView = new ImageView(_scrollView->contentView());
    _headImageView->setObjectName(QStringLiteral("headImageView"));
    _headImageView->setGeometry(108, 10, 104, 104);
    HeadImageRoad::styleHeadImageView(_headImageView, 2);
    _headImageView->show();
    m_road = new HeadImageRoad(this, _headImageView, _scrollView, HeadImageRoad::registrationForm());
    Button* tap = CommonHelp::createButtonWithFrameAndImageName(QRectF(_headImageView->geometry()), QString(),
                                                                [this] { m_road->editPortrait(); }, this,
                                                                _scrollView->contentView());
    tap->setObjectName(QStringLiteral("headImageButton"));
}

void RegisterViewController::addTextFields()
{
    QWidget* content = _scrollView->contentView();
    const auto field = [&](int row, const char* image, Widgets::Tint tint, const QRectF& inside, const char* key,
                           const char* name, int fontSize) {
        ImageView* box = Widgets::fieldBox(registerRowFrame(row, row == 1 ? 99 : 259), QLatin1String(image), tint, content);
        TextField* edit = Widgets::textField(inside, registerText(key), fontSize, box);
        edit->setObjectName(QLatin1String(name));
        edit->setHidesPlaceholderWhileEditing(true);
        return edit;
    };
    accountTextField = field(0, "register_account.png", Widgets::Tint::Luminosity, QRectF(44, 0, 215, 44),
                             "RegisterViewController_phoneNumber", "accountTextField", 17);
    accountTextField->setKeyboardType(TextField::KeyboardType::NumberPad);
    yanZhengMaTextField = field(1, "register_identifyCode.png", Widgets::Tint::Luminosity, QRectF(2, 0, 99, 44),
                                "RegisterViewController_inputCode", "yanZhengMaTextField", 15);
    yanZhengMaTextField->setAlignment(Qt::AlignCenter);
    yanZhengMaTextField->setKeyboardType(TextField::KeyboardType::NumberPad);
    passwordTextField = field(2, "register_pwd.png", Widgets::Tint::Luminosity, QRectF(40, 0, 219, 44),
                              "RegisterViewController_passCodeDescription", "passwordTextField", 17);
    userNameTextField = field(3, "register_username.png", Widgets::Tint::Flat, QRectF(40, 0, 219, 44),
                              "RegisterViewController_username", "userNameTextField", 17);
    // The code, password and user-name rows lift the form above the keyboard on small screens.
    connect(yanZhengMaTextField, &TextField::beganEditing, this, [this] { scrollForField(0, 50); });
    connect(passwordTextField, &TextField::beganEditing, this, [this] { scrollForField(20, 120); });
    connect(userNameTextField, &TextField::beganEditing, this, [this] { scrollForField(120, 200); });
    connect(accountTextField, &QLineEdit::returnPressed, accountTextField, &QWidget::clearFocus);

    ImageView* mark = Widgets::codeMark(registerRowFrame(1, 99), content);
    getYanZhengMa = Widgets::themeButton(QRectF(177, registerRowFrame(1).top(), 99, 44), registerText("RegisterViewController_getCode"),
                                         15, 10, content);
    getYanZhengMa->setObjectName(QStringLiteral("getYanZhengMa"));
    m_codeFlow = new VerificationCodeFlow(VerificationCodeFlow::registrationStyle(), this, accountTextField,
                                          yanZhengMaTextField, getYanZhengMa, mark);

    // Birthday, height and waist-hip show their value in place of the placeholder; a tap on the
    // row opens its picker, so these rows never take the keyboard.
    const auto pickerRow = [&](int row, const char* icon, const QString& placeholder, const char* name,
                               std::function<void()> open) {
        QWidget* box = Widgets::iconBox(registerRowFrame(row), QLatin1String(icon),
                                        QStringLiteral("%1Box").arg(QLatin1String(name).chopped(5)), content);
        QLabel* label = CommonHelp::createLabelWithFrame(QRectF(40, 0, 219, 44), placeholder,
                                                         Widgets::placeholderColor(), AppFont::font(17), box);
        label->setObjectName(QLatin1String(name));
        Button* entry = CommonHelp::createButtonWithFrameAndImageName(QRectF(0, 0, 259, 44), QString(), std::move(open),
                                                                      this, box);
        entry->setObjectName(QStringLiteral("%1Entry").arg(QLatin1String(name).chopped(5)));
        return label;
    };
    birthdayLabel = pickerRow(4, "register_birthday.png", registerText("RegisterViewController_birthday"), "birthdayLabel",
                              [this] { m_pickers->tapBirthday(); });
    heightLabel = pickerRow(5, "register_shengao.png", registerText("RegisterViewController_height"), "heightLabel",
                            [this] { m_pickers->tapHeight(); });
    waistHipRatioLabel = pickerRow(6, "register_waistHipRatio.png", QStringLiteral("腰臀比(可选)"),
                                   "waistHipRatioLabel", [this] { m_pickers->tapWaistHipRatio(); });
    m_pickers->setValueLabels(birthdayLabel, heightLabel, waistHipRatioLabel);

    CommonHelp::createImageViewWithFrame(QRectF(285, 530, 20, 20), QStringLiteral("common_explainSign.png"), content);
    Button* explain = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(270, 518, 50, 44), QString(),
        [this] {
            if (NavigationController* navigation = navigationController())
                navigation->pushViewController(Destinations::waistHipRatioExplanation.make(), true);
        },
        this, content);
    explain->setObjectName(QStringLiteral("waistHipRatioExplainButton"));
}

void RegisterViewController::addSexAndAgreement()
{
    QWidget* content = _scrollView->contentView();
    m_pickers->createSexSelector(content, QRect(20, 570, 280, 90));

    _approvalImageView = CommonHelp::createImageViewWithFrame(QRectF(100, 668, 18, 18),
                                                              QStringLiteral("register_bg_check.png"), content);
    Button* approval = CommonHelp::createButtonWithFrameAndImageName(QRectF(95, 663, 28, 28), QString(),
                                                                     [this] { approvalImageViewTouched(); }, this,
                                                                     content);
    approval->setObjectName(QStringLiteral("approvalButton"));
    _protocolButton = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(123, 664, 113, 26), QString(),
        [this] {
            auto* protocol = new QuenvarBaseUINavigationController(new TelvoriaProtocolViewController);
            presentViewController(protocol, true);
        },
        this, content);
    _protocolButton->setObjectName(QStringLiteral("protocolButton"));
    _protocolButton->setTitle(QStringLiteral("同意用户协议"));
    _protocolButton->setTitleFont(AppFont::font(13));
    _protocolButton->setTitleColor(Widgets::themeColor());
    // The form opens with the agreement accepted.
    isFirstTouchApprovalImageView = false;
    approvalImageViewTouched();

    Button* conform = CommonHelp::createButtonWithFrameAndImageName(QRectF(68, 705, 184, 49), QString(),
                                                                    [this] { conformButtonClicked(); }, this, content);
    conform->setBackgroundImage(Widgets::tinted(QStringLiteral("register_conform.png"), Widgets::Tint::Luminosity));
    conform->setTitle(QStringLiteral("确定"));
    conform->setTitleColor(Qt::white);
    conform->setTitleFont(AppFont::font(17));
    conform->setObjectName(QStringLiteral("conformButton"));
}

void RegisterViewController::approvalImageViewTouched()
{
    if (isFirstTouchApprovalImageView) {
        delete _checkImageView;
    } else {
        _checkImageView = new ImageView(Widgets::tinted(QStringLiteral("register_check.png"), Widgets::Tint::Luminosity),
                                        _scrollView->contentView());
        _checkImageView->setObjectName(QStringLiteral("checkImageView"));
        _checkImageView->setGeometry(_approvalImageView->geometry());
        _checkImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
        _checkImageView->show();
    }
    isFirstTouchApprovalImageView = !isFirstTouchApprovalImageView;
}

bool RegisterViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _scrollView && event->type() == QEvent::MouseButtonRelease && m_backgroundPressed) {
        m_backgroundPressed = false;
        fingerTouched();
    }
    return QuenvarBaseViewController::eventFilter(watched, event);
}

void RegisterViewController::scrollForField(int fourInchOffset, int otherOffset)
{
    const int offset = ScreenProfile::isFourInch() ? fourInchOffset : otherOffset;
    if (offset > 0)
        _scrollView->setContentOffset(QPointF(0, offset), true);
}

void RegisterViewController::fingerTouched()
{
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    if (_scrollView->contentOffset() != QPointF(0, 0))
        _scrollView->setContentOffset(QPointF(0, 0), true);
}

std::optional<QVariantMap> RegisterViewController::getRegisterParams()
{
    RegistrationForm form;
    form.phone = accountTextField->text();
    form.code = yanZhengMaTextField->text();
    // A code counts only for the number it went to.
    if (m_codeFlow->acceptsCode(form.code, form.phone))
        form.acceptedCode = form.code;
    form.password = passwordTextField->text();
    form.userName = userNameTextField->text();
    form.birthday = m_pickers->_birthday;
    form.height = m_pickers->_height;
    form.agreementAccepted = isFirstTouchApprovalImageView;
    form.gender = m_pickers->sex == 2 ? -1 : m_pickers->sex;
    form.waist = m_pickers->_waist;
    form.hip = m_pickers->_hip;
    form.avatarHave = m_road->flag().value_or(QStringLiteral("0"));
    if (const std::optional<QString> refusal = form.refusalKey()) {
        CommonHelp::alertWithMessage(AccountTexts::text(*refusal));
        return std::nullopt;
    }
    return form.signUpRequest();
}

void RegisterViewController::conformButtonClicked()
{
    if (isBusy())
        return;
    m_codeFlow->setBusy(true);
    const std::optional<QVariantMap> params = getRegisterParams();
    if (!params) {
        m_codeFlow->setBusy(false);
        return;
    }
    registerToDB(*params);
}

void RegisterViewController::registerToDB(const QVariantMap& params)
{
    // The height goes to the health store whatever becomes of the request.
    SignedInAccountStore::saveHeightIntoHealthStore(SignedInAccountStore::heightInMetres(params));

    _loadAni = LoadAnimationView::startOnPage(this, _loadAni, QRectF(120, 150, 60, 60));

    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(registerText("noNetWork"));
        m_codeFlow->setBusy(false);
        _loadAni->stopAnimating();
        return;
    }
    const QString phone = accountTextField->text();
    QPointer<RegisterViewController> self(this);
    QuenvarClient::sharedClient()->Register(params, [self, phone](const QVariant& data,
                                                                  const std::optional<ClientError>& error) {
        if (self)
            self->registerReplied(data, error, phone);
    });
}

void RegisterViewController::registerReplied(const QVariant& data, const std::optional<ClientError>& error,
                                             const QString& phone)
{
    if (error || !data.isValid()) {
        if (ServerErrorText::isSessionKicked(error)) {
            SignInScreenRoute::signOutAfterSessionKicked(this);
            return;
        }
        _loadAni->stopAnimating();
        CommonHelp::alertWithMessage(ServerErrorText::shownText(error));
        m_codeFlow->setBusy(false);
        return;
    }

    NewAccountOwner::store(data.toMap(), phone);
    m_codeFlow->setBusy(false);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(Destinations::bindDevicePage.make(1), true);
}

void RegisterViewController::scrollViewTapped(ScrollView*)
{
    m_backgroundPressed = true;
}

void RegisterViewController::scrollViewDidScroll(ScrollView*)
{
    m_backgroundPressed = false;
}
