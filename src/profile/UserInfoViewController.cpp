#include "profile/UserInfoViewController.h"

#include "account/rules/HeightSampleStore.h"
#include "api/QuenvarClient.h"
#include "body/ProfilePickerRules.h"
#include "people/rules/CommonHelpProfile.h"
#include "ui/ProfileValuePickers.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/ViewAnimation.h"
#include "profile/ProfileFormPickerRules.h"
#include "profile/ProfileSaveRequest.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "store/RelationRemarks.h"
#include "store/ServerRecordConverters.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/HeadImageRoad.h"
#include "ui/Destinations.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/LoadAnimationView.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/ServerErrorText.h"
#include "ui/SignInScreenRoute.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

const QColor kLine(223, 223, 223);
const QColor kGrey(160, 160, 160);
constexpr int kNameLimit = 10;
constexpr int kSignatureLimit = 15;

QColor infoThemeColour()
{
    return ThemeColor::gloablTextColor();
}

QColor selectionColour()
{
    QColor colour = infoThemeColour();
    colour.setAlphaF(0.2);
    return colour;
}

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, colour);
    label->setPalette(colors);
}

void setBackground(QLabel* label, const QBrush& brush)
{
    label->setAutoFillBackground(true);
    QPalette colors = label->palette();
    colors.setBrush(QPalette::Window, brush);
    label->setPalette(colors);
}

// A label or row that reports taps anywhere on it (the mode labels, the value and account rows).
template <typename Base>
class Tappable : public Base
{
public:
    Tappable(std::function<void()> tapped, QWidget* parent) : Base(parent), m_tapped(std::move(tapped)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (this->rect().contains(event->position().toPoint()) && m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
};

using TapLabel = Tappable<QLabel>;
using TapRow = Tappable<QWidget>;

} // namespace

UserInfoViewController::UserInfoViewController(const QString& name, bool isAddUser, const QVariantMap& userInfo,
                                               QWidget* parent)
    : QuenvarBaseViewController(parent), _familyStr(name), _isAddUser(isAddUser), uinfo(userInfo)
{
    setObjectName(QStringLiteral("UserInfoViewController"));
    setTitle(name);
    // Only a head image picked on this visit may be uploaded.
    HeadImageRoad::deleteHeadFile();
}

int UserInfoViewController::rowHeight() const
{
    return ScreenProfile::isFourInch() ? 46 : 43;
}

std::optional<QString> UserInfoViewController::avatarHave() const
{
    return m_road ? m_road->flag() : std::optional<QString>(QStringLiteral("0"));
}

void UserInfoViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::white);
    setPalette(colors);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    m_editButton = BarButtonItemFactory::editDoneButton(this, [this] { endEditing(); });

    const bool fourInch = ScreenProfile::isFourInch();
    _scrollView = new ScrollView(this);
    _scrollView->setObjectName(QStringLiteral("scrollView"));
    _scrollView->setGeometry(0, 0, 320, fourInch ? 504 : 416);
    _scrollView->setContentSize(QSize(320, fourInch ? 504 : 459));
    _scrollView->setShowsVerticalScrollIndicator(false);
    _scrollView->setScrollDelegate(this);
    _scrollView->show();

    if (!_isAddUser)
        _usertype = uinfo.value(QStringLiteral("usertype")).toString();
    ProfileValuePickers::Member member;
    member.heightMember = [this] {
        return _usertype == QLatin1String("3") ? ProfilePickerRules::HeightMember::ManualEntryBaby
                                               : ProfilePickerRules::HeightMember::ManualEntryAdult;
    };
    member.beforeOpening = [this] {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
    };
    member.babyBirthday = [this] { return _usertype == QLatin1String("3"); };
    member.ratioStartRows = [this] {
        const ProfileFormPickerRules::Rows rows = ProfileFormPickerRules::waistHipStartRows(uinfo);
        return std::pair<int, int>(rows.waist, rows.hip);
    };
    member.heightUnit = ProfilePickerRules::waistHipUnit();
    m_pickers = new ProfileValuePickers(this, member);

    addHeadImageBlock();
    addSignatureRow();
    addUserPatternSelectRow();
    addValueRows();
    addSexSelectRow();
    addRandamView();
    for (TextField* field : {_userNameTextField, _individualitySignatureTextField}) {
        connect(field, &TextField::beganEditing, m_editButton, &QWidget::show);
        connect(field, &TextField::endedEditing, m_editButton, &QWidget::hide);
    }

    const int H = ScreenProfile::height();
    int d = fourInch ? 15 : 45;
    if (_usertype == QLatin1String("3")) {
        d = 0;
        _scrollView->setContentSize(QSize(320, H - 64));
    }
    const QImage sure = ImageHelpers::imageWithLuminosityColor(
        ImageLibrary::imageNamed(QStringLiteral("register_inform_button.png")), QColor(255, 102, 102));
    m_sureButton = CommonHelp::createButtonWithFrameAndImageName(QRectF(85, H * 0.77 + d, 149, 43), QString(),
                                                                 [this] { sureButtonClicked(); }, this,
                                                                 _scrollView->contentView());
    // The picture is a plain bar: the word on it is drawn, as on the account forms' confirm button.
    m_sureButton->setBackgroundImage(sure);
    m_sureButton->setTitle(QStringLiteral("确定"));
    m_sureButton->setTitleColor(Qt::white);
    m_sureButton->setTitleFont(AppFont::font(17));
    m_sureButton->setObjectName(QStringLiteral("sureButton"));
    initWithCurrentUser();
}

void UserInfoViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    if (_headImageView)
        _headImageView->setBorderColor(infoThemeColour());
    if (!_userNameTextField->text().isEmpty() && !uinfo.isEmpty()) {
        _usertype = uinfo.value(QStringLiteral("usertype")).toString();
        refreshAccountRow();
    }
}

void UserInfoViewController::endEditing()
{
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

void UserInfoViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

QWidget* UserInfoViewController::addRow(int y, int height, const QString& title, const char* name)
{
    QWidget* row = CommonHelp::createViewWithFrame(QRectF(0, y, 320, height), Qt::white, _scrollView->contentView());
    row->setObjectName(QLatin1String(name));
    CommonHelp::createViewWithFrame(QRectF(10, height - 1, 300, 1), kLine, row);
    if (!title.isEmpty())
        CommonHelp::createLabelWithFrame(QRectF(30, (height - 30) / 2.0, 120, 30), title, Qt::black, AppFont::font(15),
                                         row);
    return row;
}

void UserInfoViewController::addHeadImageBlock()
{
    const int h = rowHeight();
    const int stripHeight = ScreenProfile::isFourInch() ? 92 : 86;
    _headImageBackView = CommonHelp::createViewWithFrame(QRectF(0, 5, 320, stripHeight), Qt::white,
                                                         _scrollView->contentView());
    _headImageBackView->setObjectName(QStringLiteral("headImageBackView"));
    CommonHelp::createViewWithFrame(QRectF(10, stripHeight - 1, 300, 1), kLine, _headImageBackView);

    _headImageView = new ImageView(_headImageBackView);
    _headImageView->setObjectName(QStringLiteral("headImageView"));
    _headImageView->setGeometry(25, (stripHeight - 65) / 2, 65, 65);
    HeadImageRoad::styleHeadImageView(_headImageView, 1);
    m_road = new HeadImageRoad(this, _headImageView, _scrollView,
                               HeadImageRoad::profileForm([this] {
                                   // A tap while a field is edited only closes the keyboard.
                                   if (_userNameTextField->hasFocus() || _individualitySignatureTextField->hasFocus()) {
                                       _userNameTextField->clearFocus();
                                       _individualitySignatureTextField->clearFocus();
                                       return false;
                                   }
                                   return _usertype != QLatin1String("2");
                               }));
    auto* tap = CommonHelp::createButtonWithFrameAndImageName(QRectF(_headImageView->geometry()), QString(),
                                                              [this] { m_road->editPortrait(); }, this,
                                                              _headImageBackView);
    tap->setObjectName(QStringLiteral("headImageButton"));

    _userNameTextField = new TextField(_headImageBackView);
    _userNameTextField->setObjectName(QStringLiteral("userNameTextField"));
    _userNameTextField->setGeometry(105, 10, 215, h);
    _userNameTextField->setFont(AppFont::font(17));
    _userNameTextField->setPlaceholder(QStringLiteral("用户名"));
    _userNameTextField->setCursorColor(infoThemeColour());
    limitLength(_userNameTextField, kNameLimit);
    CommonHelp::createViewWithFrame(QRectF(105, 10 + h, 215, 1), kLine, _headImageBackView);
    _userAccountLabel = CommonHelp::createLabelWithFrame(QRectF(105, 12 + h, 215, stripHeight - h - 14), QString(),
                                                         Qt::black, AppFont::font(15), _headImageBackView);
    _userAccountLabel->setObjectName(QStringLiteral("userAccountLabel"));
    m_nextRowY = 5 + stripHeight;
}

void UserInfoViewController::limitLength(TextField* field, int limit)
{
    field->setMaximumLength(limit);
    connect(field, &QLineEdit::returnPressed, field, [field] { field->clearFocus(); });
}

void UserInfoViewController::addSignatureRow()
{
    const int h = rowHeight();
    _userNameBackView = addRow(m_nextRowY, h, QStringLiteral("个性签名"), "signatureRow");
    _individualitySignatureTextField = new TextField(_userNameBackView);
    _individualitySignatureTextField->setObjectName(QStringLiteral("signatureTextField"));
    _individualitySignatureTextField->setGeometry(100, 0, 220, h);
    _individualitySignatureTextField->setFont(AppFont::font(15));
    _individualitySignatureTextField->setPlaceholder(QStringLiteral("快来添加个性签名吧！"));
    _individualitySignatureTextField->setCursorColor(infoThemeColour());
    limitLength(_individualitySignatureTextField, kSignatureLimit);
    const bool owner = !_isAddUser && uinfo.value(QStringLiteral("usertype")).toString() == QLatin1String("0");
    _userNameBackView->setVisible(owner);
    if (owner)
        m_nextRowY += h;
}

void UserInfoViewController::addUserPatternSelectRow()
{
    const int h = rowHeight();
    _userPatternBackView = addRow(m_nextRowY, h, QStringLiteral("模式"), "userPatternRow");
    const auto modeLabel = [&](int x, const QString& text, bool baby, const char* name) {
        auto* label = new TapLabel([this, baby] { chooseUserPattern(baby); }, _userPatternBackView);
        label->setText(text);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(x, (h - 30) / 2, 80, 30);
        label->setFont(AppFont::font(15));
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    _normalPatternLabel = modeLabel(100, QStringLiteral("正常模式"), false, "normalPatternLabel");
    _babyPatternLabel = modeLabel(200, QStringLiteral("宝宝模式"), true, "babyPatternLabel");
    _babyPatternExplainSign = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(280, (h - 40) / 2.0, 40, 40), QStringLiteral("common_explainSign.png"),
        [this] { presentViewController(new QuenvarBaseUINavigationController(Destinations::babyModeExplanation.make()), true); },
        this, _userPatternBackView);
    _babyPatternExplainSign->setObjectName(QStringLiteral("babyPatternExplainSign"));
    _babyPatternExplainSign->hide();
    m_nextRowY += h;
    if (_isAddUser) {
        chooseUserPattern(false);
    } else if (_usertype == QLatin1String("3")) {
        setBackground(_babyPatternLabel, selectionColour());
        _babyPatternExplainSign->show();
    } else {
        setBackground(_normalPatternLabel, selectionColour());
    }
}

void UserInfoViewController::chooseUserPattern(bool baby)
{
    if (!_isAddUser) {
        if (baby || _usertype != QLatin1String("3"))
            return;
        auto* alert = new AlertView(QStringLiteral("警告"), QStringLiteral("切换成正常模式后无法再切回宝宝模式，是否继续？"),
                                    QStringLiteral("取消"), {QStringLiteral("确定")}, [this](int index) {
                                        if (index != 1)
                                            return;
                                        _usertype = QStringLiteral("1");
                                        uinfo.insert(QStringLiteral("usertype"), QStringLiteral("1"));
                                        m_pickers->_height = QString();
                                        _heightLabel->clear();
                                        _babyPatternExplainSign->hide();
                                        setBackground(_normalPatternLabel, selectionColour());
                                        setBackground(_babyPatternLabel, Qt::transparent);
                                        refreshAccountRow();
                                    });
        alert->show();
        return;
    }
    // Adding: the birthday's range depends on the mode, so it is chosen again.
    m_pickers->_birthday = QString();
    if (_birthdayLabel)
        _birthdayLabel->clear();
    _usertype = baby ? QStringLiteral("3") : QStringLiteral("1");
    _babyPatternExplainSign->setVisible(baby);
    if (_waistHipLabel)
        setTextColour(_waistHipLabel, baby ? kGrey : QColor(Qt::black));
    setBackground(baby ? _normalPatternLabel : _babyPatternLabel, Qt::transparent);
    setBackground(baby ? _babyPatternLabel : _normalPatternLabel, selectionColour());
    if (_randomLabel)
        refreshAccountRow();
}

void UserInfoViewController::addValueRows()
{
    const int h = rowHeight();
    const auto valueRow = [&](const QString& title, const char* name, QLabel** value, std::function<void()> tapped) {
        auto* row = new TapRow(std::move(tapped), _scrollView->contentView());
        row->setObjectName(QLatin1String(name));
        row->setGeometry(0, m_nextRowY, 320, h);
        row->setAutoFillBackground(true);
        QPalette colors = row->palette();
        colors.setColor(QPalette::Window, Qt::white);
        row->setPalette(colors);
        CommonHelp::createViewWithFrame(QRectF(10, h - 1, 300, 1), kLine, row);
        QLabel* titleLabel = CommonHelp::createLabelWithFrame(QRectF(30, (h - 30) / 2.0, 120, 30), title, Qt::black,
                                                              AppFont::font(15), row);
        *value = CommonHelp::createLabelWithFrame(QRectF(100, 0, 220, h), QString(), Qt::black, AppFont::font(15), row);
        row->show();
        m_nextRowY += h;
        return std::make_pair(row, titleLabel);
    };
    valueRow(QStringLiteral("生日"), "birthdayRow", &_birthdayLabel, [this] {
        if (_usertype != QLatin1String("2"))
            m_pickers->tapBirthday();
    });
    _birthdayLabel->setObjectName(QStringLiteral("birthdayLabel"));
    valueRow(QStringLiteral("身高"), "heightRow", &_heightLabel, [this] {
        if (_usertype != QLatin1String("2"))
            m_pickers->tapHeight();
    });
    _heightLabel->setObjectName(QStringLiteral("heightLabel"));
    if (_usertype != QLatin1String("3")) {
        auto row = valueRow(QStringLiteral("腰臀比"), "waistHipRatioRow", &_waistHipRatioLabel, [this] {
            if (_usertype != QLatin1String("2") && _usertype != QLatin1String("3"))
                m_pickers->tapWaistHipRatio();
        });
        _waistHipRatioBackView = row.first;
        _waistHipLabel = row.second;
        _waistHipRatioLabel->setObjectName(QStringLiteral("waistHipRatioLabel"));
        CommonHelp::createImageViewWithFrame(QRectF(288, h / 2.0 - 10, 22, 22), QStringLiteral("common_explainSign.png"),
                                             _waistHipRatioBackView);
        Button* explain = CommonHelp::createButtonWithFrameAndImageName(
            QRectF(270, 0, 50, 44), QString(),
            [this] {
                if (_usertype == QLatin1String("3") || !navigationController())
                    return;
                if (ViewController* page = Destinations::waistHipRatioExplanation.make())
                    navigationController()->pushViewController(page, true);
            },
            this, _waistHipRatioBackView);
        explain->setObjectName(QStringLiteral("waistHipRatioExplainButton"));
    }
    m_pickers->setValueLabels(_birthdayLabel, _heightLabel, _waistHipRatioLabel);
}

void UserInfoViewController::addSexSelectRow()
{
    const int h = ScreenProfile::isFourInch() ? 55 : 45;
    _sexBackView = addRow(m_nextRowY, h, QStringLiteral("性别"), "sexRow");
    _sexBackView->setAutoFillBackground(false);
    const auto choice = [&](int x, const char* picture, const QString& text, const QColor& colour, const char* name,
                            void (UserInfoViewController::*touched)()) {
        Button* button = CommonHelp::createButtonWithFrameAndImageName(
            QRectF(x, (h - 28) / 2.0, 50, 28), QString(), [this, touched] { (this->*touched)(); }, this, _sexBackView);
        button->setObjectName(QLatin1String(name));
        ImageView* image = CommonHelp::createImageViewWithFrame(QRectF(0, 0, 28, 28), QLatin1String(picture), button);
        image->setContentMode(ImageView::ContentMode::AspectFit);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        QLabel* label = CommonHelp::createLabelWithFrame(QRectF(28, 0, 22, 28), text, colour, AppFont::font(16), button);
        // Inside a button a label would take the button's roles: its grey and its text colour.
        label->setBackgroundRole(QPalette::Window);
        label->setForegroundRole(QPalette::WindowText);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return label;
    };
    _maleSelectedLabel = choice(100, "userInfo_gender_male.png", QStringLiteral("男"), QColor(98, 160, 253),
                                "maleButton", &UserInfoViewController::maleButtonTouched);
    _femaleSelectedLabel = choice(200, "userInfo_gender_female.png", QStringLiteral("女"), QColor(227, 73, 138),
                                  "femaleButton", &UserInfoViewController::femaleButtonTouched);
    m_nextRowY += h;
}

void UserInfoViewController::maleButtonTouched()
{
    if (_usertype != QLatin1String("2"))
        showGender(1);
}

void UserInfoViewController::femaleButtonTouched()
{
    if (_usertype != QLatin1String("2"))
        showGender(0);
}

void UserInfoViewController::showGender(int gender)
{
    _gender = gender;
    const QBrush male(ImageLibrary::imageNamed(QStringLiteral("register_male_selected.png")));
    const QBrush female(ImageLibrary::imageNamed(QStringLiteral("register_female_selected.png")));
    setBackground(_maleSelectedLabel, gender == 1 ? male : QBrush(QColor(250, 250, 250)));
    setBackground(_femaleSelectedLabel, gender == 0 ? female : QBrush(QColor(250, 250, 250)));
    _maleSelectedLabel->setProperty("selected", gender == 1);
    _femaleSelectedLabel->setProperty("selected", gender == 0);
}

void UserInfoViewController::addRandamView()
{
    const int h = rowHeight();
    auto* row = new TapRow([this] { tapRandomView(); }, _scrollView->contentView());
    row->setObjectName(QStringLiteral("randomRow"));
    row->setGeometry(0, m_nextRowY, 320, h);
    row->setAutoFillBackground(true);
    QPalette colors = row->palette();
    colors.setColor(QPalette::Window, Qt::white);
    row->setPalette(colors);
    row->show();
    _randomBackView = row;
    _randomLabel = CommonHelp::createLabelWithFrame(QRectF(30, (h - 30) / 2.0, 200, 30), QString(), Qt::black,
                                                    AppFont::font(15), row);
    _randomLabel->setObjectName(QStringLiteral("randomLabel"));
    _randomArrow = CommonHelp::createImageViewWithFrame(QRectF(290, (h - 21) / 2.0, 21, 21),
                                                        QStringLiteral("common_gray_arrow_big.png"), row);
    m_nextRowY += h;
}

void UserInfoViewController::refreshAccountRow()
{
    const bool owner = _usertype == QLatin1String("0");
    const bool ownAccount = _usertype == QLatin1String("2");
    const bool baby = _usertype == QLatin1String("3");
    _randomLabel->setText(owner ? QStringLiteral("修改密码")
                                : ownAccount ? QStringLiteral("账户已注册") : QStringLiteral("账户注册(可选)"));
    setTextColour(_randomLabel, ownAccount || baby ? kGrey : QColor(Qt::black));
    _randomArrow->setVisible(!ownAccount && !baby);
    if (owner)
        _randomBackView->setVisible(!uinfo.value(QStringLiteral("user_name")).toString().isEmpty());
}

void UserInfoViewController::initWithCurrentUser()
{
    if (_isAddUser) {
        _headImageView->setImage(HeadImageRoad::placeholder());
        refreshAccountRow();
        return;
    }
    _individualitySignatureTextField->setText(uinfo.value(QStringLiteral("sign")).toString());
    _userNameTextField->setText(CommonHelp::getNickName(uinfo));
    // A stored "" or "0" is no birthday: the form asks for one rather than sending it back.
    const QString birthday = uinfo.value(QStringLiteral("birthday")).toString();
    if (!birthday.isEmpty() && birthday != QLatin1String("0"))
        m_pickers->_birthday = birthday;
    _birthdayLabel->setText(m_pickers->_birthday);
    // Nor is a missing height (stored as "" or "0") one: it would pass the check as "0".
    const int height = NumberText::intValue(uinfo.value(QStringLiteral("height")));
    if (height > 0) {
        m_pickers->_height = NumberText::integer(height);
        _heightLabel->setText(m_pickers->_height + QStringLiteral(" cm"));
    }
    m_pickers->_waist = NumberText::intValue(uinfo.value(QStringLiteral("waistline")));
    m_pickers->_hip = NumberText::intValue(uinfo.value(QStringLiteral("hip")));
    if (_waistHipRatioLabel)
        _waistHipRatioLabel->setText(m_pickers->_waist == 0
                                         ? QStringLiteral("--/--")
                                         : QStringLiteral("%1cm / %2cm").arg(m_pickers->_waist).arg(m_pickers->_hip));
    showGender(NumberText::intValue(uinfo.value(QStringLiteral("gender"))) == 1 ? 1 : 0);

    const QString avatar = uinfo.value(QStringLiteral("avatar")).toString();
    if (avatar.endsWith(QLatin1String("png")) || avatar.endsWith(QLatin1String("jpg"))) {
        _headImageView->setImageWithURL(QUrl(avatar), HeadImageRoad::placeholder());
        if (m_road)
            m_road->setHasPicture(true);
    } else {
        const bool baby = NumberText::intValue(uinfo.value(QStringLiteral("usertype"))) == 3
            || _usertype == QLatin1String("3");
        _headImageView->setImage(ImageLibrary::imageNamed(
            baby ? QStringLiteral("common_headPortrait_baby.png")
                 : _gender == 1 ? QStringLiteral("common_headPortrait_male.png")
                                : QStringLiteral("common_headPortrait_female.png")));
    }
    if (_usertype == QLatin1String("0"))
        _userAccountLabel->setText(uinfo.value(QStringLiteral("user_name")).toString());
    else if (_usertype == QLatin1String("1"))
        _userAccountLabel->setText(QStringLiteral("本地用户"));
    else if (_usertype == QLatin1String("3"))
        _userAccountLabel->setText(QStringLiteral("我的宝宝"));
    if (_usertype == QLatin1String("2")) {
        ViewAnimation::setAlpha(_headImageView, 0.3);
        for (QLabel* label : {_normalPatternLabel, _babyPatternLabel, _birthdayLabel, _heightLabel,
                              _maleSelectedLabel, _femaleSelectedLabel, _waistHipRatioLabel})
            if (label)
                setTextColour(label, kGrey);
    }
    refreshAccountRow();
}

void UserInfoViewController::tapRandomView()
{
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    if (_usertype == QLatin1String("0")) {
        navigation->pushViewController(Destinations::passwordChangePage.make(), true);
    } else if (_usertype == QLatin1String("1")) {
        if (const std::optional<QVariantMap> request = getRegisterParams())
            navigation->pushViewController(Destinations::phoneBindingPage.make(*request), true);
    }
}

std::optional<QVariantMap> UserInfoViewController::getRegisterParams()
{
    ProfileSaveRequest::Form form;
    form.name = _userNameTextField->text();
    if (!m_pickers->_birthday.isNull())
        form.birthday = m_pickers->_birthday;
    if (!m_pickers->_height.isNull())
        form.height = m_pickers->_height;
    form.gender = _gender;
    form.waist = m_pickers->_waist;
    form.hip = m_pickers->_hip;
    form.avatarHave = avatarHave().value_or(QStringLiteral("0"));
    form.usertype = _usertype;
    form.sign = _individualitySignatureTextField->text();
    form.sessionKey = DBUser().getUserSession();
    if (!_isAddUser)
        form.edited = uinfo;
    const ProfileSaveRequest::Outcome outcome = ProfileSaveRequest::build(form);
    if (!outcome.refusal.isEmpty()) {
        (new AlertView(QStringLiteral("温馨提示"), outcome.refusal, QStringLiteral("确定"), {}))->show();
        click = false;
        return std::nullopt;
    }
    const int ownRow = _isAddUser ? 0 : NumberText::intValue(uinfo.value(QStringLiteral("id")));
    if (DBUser().checkRepeatabilityForNickName(form.name, ownRow)) {
        CommonHelp::alertWithMessage(ProfileSaveRequest::duplicateNameMessage());
        return std::nullopt;
    }
    return outcome.request;
}

void UserInfoViewController::sureButtonClicked()
{
    if (click)
        return;
    click = true;
    if (const std::optional<QVariantMap> request = getRegisterParams())
        registerToDB(*request);
    else
        click = false;
}

void UserInfoViewController::registerToDB(const QVariantMap& request)
{
    // The owner's own height goes to the health store, and only once the server took it.
    const QVariant currentType = QuenvarUserDefault::getusertype();
    const bool writesHeight = !_isAddUser && NumberText::intValue(currentType) == 0;
    loadAni = LoadAnimationView::startOnPage(this, loadAni, QRectF(120, 150, 60, 60));
    if (!QuenvarClient::isReachable()) {
        (new AlertView(QStringLiteral("温馨提示"), QStringLiteral("无网络连接，请先打开网络!"), QStringLiteral("确定"), {}))
            ->show();
        click = false;
        stopLoading();
        return;
    }
    QPointer<UserInfoViewController> self(this);
    const QString height = request.value(QStringLiteral("height")).toString();
    const QVariant serverId = request.value(QStringLiteral("serverID"));
    QuenvarClient::sharedClient()->Upload_UserProfile(
        request, [self, writesHeight, height, serverId](const QVariant& result, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (error || !result.isValid()) {
                self->saveFailed(error);
                return;
            }
            self->saved(result, writesHeight, height);
            RelationRemarks::updateRemarkWithUserId(serverId, self->_userNameTextField->text());
            self->goToMain();
        });
}

void UserInfoViewController::saved(const QVariant& result, bool writesHeight, const QString& height)
{
    QVariantMap user = QuenvarUserDefault::SetLoadServerUserInfoToDic(result.toMap(), _usertype);
    if (user.value(QStringLiteral("user_name")).isNull())
        user.insert(QStringLiteral("user_name"), QString());
    user.remove(QStringLiteral("password"));
    QuenvarUserDefault::SaveVistorUser(std::nullopt);
    DBUser users;
    // The answer speaks for the profile alone: the person's row keeps the session it signed in
    // with, or every later request would go without it.
    const QVariantMap stored = users.findWithServerId(user.value(QStringLiteral("serverID")).toString());
    if (stored.contains(QStringLiteral("id")))
        user.insert(QStringLiteral("terminal_user_session_key"), stored.value(QStringLiteral("terminal_user_session_key")));
    users.saveUserInfo(user, NumberText::intValue(_usertype));
    // Names need not be unique across case or after a rename; the server id is.
    const QVariantMap current = users.findWithServerId(user.value(QStringLiteral("serverID")).toString());
    if (!current.isEmpty())
        QuenvarUserDefault::SaveCurrentUserInfo(current);
    click = false;
    stopLoading();
    HeightSampleStore* store = HeightSampleStore::shared();
    if (writesHeight && store && store->isHealthDataAvailable())
        store->saveHeightSample(ProfileSaveRequest::heightInMetres(height), Clock::now());
}

void UserInfoViewController::saveFailed(const std::optional<ClientError>& error)
{
    stopLoading();
    if (ServerErrorText::isSessionKicked(error)) {
        SignInScreenRoute::signOutAfterSessionKicked(this);
        return;
    }
    CommonHelp::alertWithMessage(ServerErrorText::shownText(error, QStringLiteral("亲，网络不给力哦！")));
    click = false;
}

void UserInfoViewController::goToMain()
{
    if (m_completesSignIn) {
        SignInScreenRoute::replaceRoot(this, Destinations::mainScreen.make());
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(true);
}

void UserInfoViewController::stopLoading()
{
    if (loadAni)
        loadAni->stopAnimating();
}

void UserInfoViewController::scrollViewTapped(ScrollView*)
{
    endEditing();
}
