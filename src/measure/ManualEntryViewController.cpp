#include "measure/ManualEntryViewController.h"

#include "api/QuenvarClient.h"
#include "api/ReplyEnvelope.h"
#include "body/HealthScalesAlgorithm.h"
#include "body/ManualEntryCheck.h"
#include "body/WaistHipRatioRule.h"
#include "measure/BabyModelManager.h"
#include "measure/MeasuringScreenIntake.h"
#include "ui/PageBackground.h"
#include "ui/ProfileValuePickers.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/LoadAnimationView.h"
#include "ui/SignInScreenRoute.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

const QColor kPlaceholderGrey(170, 170, 170);
const QColor kGreyedIcon(200, 200, 200);

QImage tinted(const QString& name, const QColor& color)
{
    return ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(name), color);
}

// Runs the callback on a finger's lift over the watched widget (and on focus for a text field).
class TouchWatcher : public QObject
{
public:
    TouchWatcher(QObject* parent, QEvent::Type type, std::function<void()> callback)
        : QObject(parent), m_type(type), m_callback(std::move(callback))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type)
            m_callback();
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_callback;
};

} // namespace

ManualEntryViewController::ManualEntryViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("ManualEntryViewController"));
    setTitle(QStringLiteral("手动录入"));
}

ManualEntryViewController::~ManualEntryViewController() = default;

bool ManualEntryViewController::currentUserIsBaby()
{
    return NumberText::intValue(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("usertype"))) == 3;
}

QLabel* ManualEntryViewController::addRow(int y, const QString& icon, const QString& placeholder, const QString& name,
                                          std::function<void()> tapped)
{
    QWidget* content = _scrollView->contentView();
    ImageView* iconView = CommonHelp::createImageViewWithFrame(QRectF(30, y + 8, 24, 24), icon, content);
    iconView->setObjectName(name + QStringLiteral("Icon"));
    QLabel* label = CommonHelp::createLabelWithFrame(QRectF(70, y, 200, 40), placeholder, kPlaceholderGrey,
                                                     AppFont::font(17), content);
    label->setObjectName(name + QStringLiteral("Label"));
    CommonHelp::createViewWithFrame(QRectF(30, y + 40, 260, 1), QColor(220, 220, 220), content);
    if (tapped) {
        Button* button = CommonHelp::createButtonWithFrameAndImageName(QRectF(20, y, 250, 40), QString(),
                                                                       std::move(tapped), this, content);
        button->setObjectName(name + QStringLiteral("Row"));
    }
    return label;
}

void ManualEntryViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));

    const int H = ScreenProfile::height();
    ProfileValuePickers::Member member;
    member.heightMember = [] {
        return currentUserIsBaby() ? ProfilePickerRules::HeightMember::ManualEntryBaby
                                   : ProfilePickerRules::HeightMember::ManualEntryAdult;
    };
    member.beforeOpening = [this] { fingerTouched(); };
    member.look = ProfileValuePickers::Look::ManualEntry;
    m_pickers = new ProfileValuePickers(this, member);

    _scrollView = new ScrollView(this);
    _scrollView->setObjectName(QStringLiteral("_scrollView"));
    _scrollView->setGeometry(0, 0, ScreenProfile::width, ScreenProfile::pageHeight());
    _scrollView->setContentSize(QSize(ScreenProfile::width, int(0.92 * H)));
    _scrollView->contentView()->installEventFilter(
        new TouchWatcher(this, QEvent::MouseButtonRelease, [this] { fingerTouched(); }));
    QWidget* content = _scrollView->contentView();

    const char* band[] = {"您可以手动录入以下信息，我们将根据您录入的信息", "估算获得您的身体其他指标，如果您需要获取准确的",
                          "身体指标，可以使用Quenvar•Telvoria智能脂肪秤。"};
    for (int line = 0; line < 3; ++line)
        CommonHelp::createLabelWithFrame(QRectF(12, 12 + 20 * line, 300, 20), QString::fromUtf8(band[line]),
                                         QColor(110, 110, 110), AppFont::font(12), content);

    const QVariantMap person = QuenvarUserDefault::GetCurrentUserInfo();
    const bool baby = currentUserIsBaby();

    QLabel* birthday = addRow(int(0.16 * H), QStringLiteral("register_birthday.png"), QStringLiteral("生日"),
                              QStringLiteral("birthday"), [this] { m_pickers->tapBirthday(); });
    QLabel* height = addRow(int(0.26 * H), QStringLiteral("register_shengao.png"), QStringLiteral("身高"),
                            QStringLiteral("height"), [this] { m_pickers->tapHeight(); });
    std::function<void()> waistHipTapped;
    if (!baby)
        waistHipTapped = [this] { m_pickers->tapWaistHipRatio(); };
    QLabel* waistHip = addRow(int(0.36 * H), QStringLiteral("register_waistHipRatio.png"),
                              QStringLiteral("腰臀比(可选)"), QStringLiteral("waistHip"), std::move(waistHipTapped));
    m_pickers->setValueLabels(birthday, height, waistHip);

    // The stored values fill the rows: a person who has them need not pick them again.
    m_pickers->_birthday = person.value(QStringLiteral("birthday")).toString();
    ProfileValuePickers::showValue(birthday, m_pickers->_birthday);
    m_pickers->_height = QString::number(NumberText::intValue(person.value(QStringLiteral("height"))));
    ProfileValuePickers::showValue(height, QStringLiteral("%1 cm").arg(m_pickers->_height));
    if (NumberText::intValue(person.value(QStringLiteral("waistline"))) != 0) {
        m_pickers->_waist = NumberText::intValue(person.value(QStringLiteral("waistline")));
        m_pickers->_hip = NumberText::intValue(person.value(QStringLiteral("hip")));
        m_pickers->_ratio = WaistHipRatioRule::ratioText(m_pickers->_waist, m_pickers->_hip);
        ProfileValuePickers::showValue(waistHip, m_pickers->_ratio);
    }
    Button* explainMark = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(270, int(0.36 * H) + 10, 20, 20), QStringLiteral("common_explainSign.png"),
        [this] { waistHipRatioExplainButtonClick(); }, this, content);
    explainMark->setObjectName(QStringLiteral("waistHipRatioExplainButton"));
    if (baby) {
        if (auto* icon = content->findChild<ImageView*>(QStringLiteral("waistHipIcon")))
            icon->setImage(tinted(QStringLiteral("register_waistHipRatio.png"), kGreyedIcon));
        explainMark->setEnabled(false);
    }

    const int weightY = int(0.46 * H);
    CommonHelp::createImageViewWithFrame(QRectF(30, weightY + 8, 24, 24), QStringLiteral("register_weight.png"),
                                         content);
    _weightTextField = new QLineEdit(content);
    _weightTextField->setObjectName(QStringLiteral("_weightTextField"));
    _weightTextField->setGeometry(70, weightY, 200, 40);
    _weightTextField->setPlaceholderText(QStringLiteral("体重(KG)"));
    _weightTextField->setFont(AppFont::font(17));
    _weightTextField->setFrame(false);
    _weightTextField->setClearButtonEnabled(true);
    _weightTextField->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The decimal pad: digits and one point, nothing a number parser would read further.
    _weightTextField->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), _weightTextField));
    _weightTextField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: black; }"));
    _weightTextField->installEventFilter(
        new TouchWatcher(this, QEvent::FocusIn, [this] { textFieldDidBeginEditing(); }));
    connect(_weightTextField, &QLineEdit::returnPressed, this, [this] { textFieldShouldReturn(); });
    CommonHelp::createViewWithFrame(QRectF(30, weightY + 40, 260, 1), QColor(220, 220, 220), content);

    m_pickers->createSexSelector(content, QRect(40, int(0.56 * H), 240, 90));

    const int syncY = int(0.74 * H);
    m_syncBox = CommonHelp::createButtonWithFrameAndImageName(QRectF(90, syncY, 20, 20),
                                                              QStringLiteral("register_bg_check.png"),
                                                              [this] { approvalImageViewTouched(); }, this, content);
    m_syncBox->setObjectName(QStringLiteral("approvalImageView"));
    _checkImageView = CommonHelp::createImageViewWithFrame(QRectF(90, syncY, 20, 20), QString(), content);
    _checkImageView->setObjectName(QStringLiteral("_checkImageView"));
    _checkImageView->setImage(tinted(QStringLiteral("register_check.png"), ProfileValuePickers::themeColor()));
    _checkImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    CommonHelp::createLabelWithFrame(QRectF(116, syncY, 140, 20), QStringLiteral("同步到个人资料"), ProfileValuePickers::themeColor(),
                                     AppFont::font(15), content);
    // A family member with an account of his own keeps his profile himself.
    if (NumberText::intValue(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("usertype"))) == 2) {
        setSyncTicked(false);
        m_syncBox->setImage(tinted(QStringLiteral("register_bg_check.png"), kGreyedIcon));
        m_syncBox->setEnabled(false);
    }

    Button* sure = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(40, int(0.80 * H), 240, 40), QString(), [this] { sureButtonClicked(); }, this, content);
    sure->setObjectName(QStringLiteral("sureButton"));
    sure->setTitle(QStringLiteral("确定"));
    sure->setTitleColor(Qt::white);
    sure->setTitleFont(AppFont::font(18));
    sure->setBackgroundImage(tinted(QStringLiteral("register_conform.png"), ProfileValuePickers::themeColor()));
}

void ManualEntryViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    if (NumberText::intValue(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("gender"))) == 1)
        m_pickers->maleImageViewTouched();
    else
        m_pickers->femaleImageViewTouched();
    userdb = std::make_unique<DBUser>();
}

void ManualEntryViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void ManualEntryViewController::setSyncTicked(bool ticked)
{
    isFirstTouchApprovalImageView = ticked;
    if (_checkImageView)
        _checkImageView->setVisible(ticked);
}

void ManualEntryViewController::approvalImageViewTouched()
{
    setSyncTicked(!isFirstTouchApprovalImageView);
}

void ManualEntryViewController::waistHipRatioExplainButtonClick()
{
    if (currentUserIsBaby() || !navigationController())
        return;
    if (ViewController* page = Destinations::waistHipRatioExplanation.make())
        navigationController()->pushViewController(page, true);
}

void ManualEntryViewController::textFieldDidBeginEditing()
{
    _scrollView->setContentOffset(QPointF(0, 0.23 * ScreenProfile::height()), true);
}

void ManualEntryViewController::textFieldShouldReturn()
{
    fingerTouched();
}

void ManualEntryViewController::fingerTouched()
{
    if (_weightTextField && _weightTextField->hasFocus())
        _weightTextField->clearFocus();
    _scrollView->setContentOffset(QPointF(0, 0), true);
}

void ManualEntryViewController::sureButtonClicked()
{
    const bool baby = currentUserIsBaby();
    ManualEntryForm form;
    form.baby = baby;
    form.birthday = m_pickers->_birthday;
    form.weightText = _weightTextField->text();
    form.waist = m_pickers->_waist;
    if (baby) {
        form.clothesWeights = BabyModelManager().getBabyClothesAndShoesWeightWithCurrentBabyServerID(
            BabyModelManager::fileKeyForBaby(QuenvarUserDefault::GetCurrentUserInfo()));
    }
    const ManualEntryCheck::Outcome outcome = ManualEntryCheck::check(form, Clock::today());
    if (!outcome.passed()) {
        CommonHelp::alertWithMessage(outcome.refusal);
        return;
    }

    const bool visitor = QuenvarUserDefault::IsVistorInfo();
    const QVariantMap person = visitor ? QuenvarUserDefault::GetVistorUser() : QuenvarUserDefault::GetCurrentUser();
    QVariantMap profile = ManualEntryCheck::entryProfile(person, m_pickers->sex, m_pickers->_waist, m_pickers->_hip,
                                                         m_pickers->_height, m_pickers->_birthday, baby);
    QuenvarUserDefault::SaveManualEntryUserInfo(profile);

    const QString pendingKey = MeasuringScreenIntake::pendingManualEntryKey();
    const auto leaveEntry = [&pendingKey](const QStringList& reading) {
        UserDefaults::standard().setObject(reading, pendingKey);
        UserDefaults::standard().synchronize();
    };
    const auto withSession = [this](QVariantMap record) {
        record.insert(QStringLiteral("terminal_user_session_key"), userdb->getUserSession());
        return record;
    };

    if (baby) {
        if (isFirstTouchApprovalImageView) {
            if (visitor)
                QuenvarUserDefault::SaveVistorUser(profile);
            else
                updateUserInfo(withSession(profile));
        }
        leaveEntry(ManualEntryCheck::babyReading(outcome.weight));
        return;
    }

    leaveEntry(HealthScalesAlgorithm::getDataForBLEForManual(profile, outcome.weight));
    if (!isFirstTouchApprovalImageView) {
        back();
        return;
    }
    if (visitor) {
        QuenvarUserDefault::SaveVistorUser(profile);
        back();
        return;
    }
    updateUserInfo(withSession(profile));
}

void ManualEntryViewController::keepSyncedProfile(const QVariantMap& profile, const QVariantMap& reply)
{
    QVariantMap saved = profile;
    for (const QString& key : {QStringLiteral("weight_goal"), QStringLiteral("weight_goal_date")})
        if (reply.contains(key))
            saved.insert(key, reply.value(key));
    DBUser().saveUserInfo(saved, NumberText::intValue(saved.value(QStringLiteral("usertype"))));
    // Another member chosen meanwhile keeps his own current-user file.
    const QVariantMap current = QuenvarUserDefault::GetCurrentUser();
    const auto same = [&](const QString& key) {
        return NumberText::intValue(current.value(key)) == NumberText::intValue(saved.value(key));
    };
    if (same(QStringLiteral("id")) && same(QStringLiteral("serverID")))
        QuenvarUserDefault::SaveCurrentUserInfo(saved);
}

void ManualEntryViewController::updateUserInfo(const QVariantMap& profile)
{
    if (_haveClicked)
        return;
    if (!QuenvarClient::isReachable()) {
        _haveClicked = false;
        CommonHelp::alertWithMessage(QStringLiteral("网络不通，未同步用户资料!"));
        back();
        return;
    }
    _haveClicked = true;
    _loadAnimationView =
        LoadAnimationView::startOnPage(this, _loadAnimationView, QRectF((width() - 60) / 2.0, height() / 2.0 - 100 - 30, 60, 60));

    QPointer<ManualEntryViewController> self(this);
    QuenvarClient::sharedClient()->Upload_UserProfile(
        profile, [self, profile](const QVariant& result, const std::optional<ClientError>& error) {
            // The server has the profile whether or not the screen is still there: the phone
            // takes it too, for the person it was sent for.
            if (error && error->domain() == SessionKickedMessage) {
                if (self)
                    self->_haveClicked = false;
                SignInScreenRoute::signOutAfterSessionKicked(self);
                return;
            }
            if (error)
                CommonHelp::alertWithMessage(QStringLiteral("网络繁忙，未同步用户资料!"));
            else
                keepSyncedProfile(profile, result.toMap().value(QStringLiteral("user_profile")).toMap());
            if (!self)
                return;
            if (self->_loadAnimationView)
                self->_loadAnimationView->stopAnimating();
            self->_haveClicked = false;
            self->back();
        });
}
