#include "measure/ProfileValuePickers.h"

#include "app/AppDelegate.h"
#include "body/WaistHipRatioRule.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ViewController.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"

#include <QLabel>

namespace {

const QColor kOverlayColor(250, 250, 250, int(0.95 * 255));

QFont valueFont()
{
    return AppFont::font(17);
}

} // namespace

QColor ProfileValuePickers::themeColor()
{
    // Before a theme is stored, the first one's blue.
    AppDelegate* app = AppDelegate::sharedAppDelegate();
    const QColor theme = app ? app->gloablTextColor() : QColor();
    return theme.isValid() ? theme : QColor(8, 152, 255);
}

ProfileValuePickers::AgeWarnings ProfileValuePickers::registrationAgeWarnings()
{
    return {Localizable::text(QStringLiteral("warm_alert")), Localizable::text(QStringLiteral("RegisterViewController_lowAge10")),
            Localizable::text(QStringLiteral("RegisterViewController_lowAge18")), Localizable::text(QStringLiteral("ok"))};
}

// The shared alert's title and button, with the form's own wording.
ProfileValuePickers::AgeWarnings ProfileValuePickers::qqProfileAgeWarnings()
{
    return {Localizable::text(QStringLiteral("warm_alert")), QStringLiteral("年龄小于10岁的儿童无法测量体脂肪率等指标"),
            QStringLiteral("年龄小于18岁无法测量肌肉量、骨量、体年龄、内脏脂肪指标！"), Localizable::text(QStringLiteral("ok"))};
}

ProfileValuePickers::ProfileValuePickers(ViewController* form, Member member)
    : QObject(form), m_form(form), m_member(std::move(member))
{
}

void ProfileValuePickers::setValueLabels(QLabel* birthday, QLabel* height, QLabel* waistHip)
{
    _birthdayLabel = birthday;
    _heightLabel = height;
    _waistHipLabel = waistHip;
}

void ProfileValuePickers::showValue(QLabel* label, const QString& text)
{
    if (!label)
        return;
    label->setText(text);
    label->setFont(valueFont());
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(colors);
}

void ProfileValuePickers::setNavigationBarHidden(bool hidden)
{
    if (NavigationController* navigation = m_form->navigationController())
        navigation->setNavigationBarHidden(hidden, false);
}

QWidget* ProfileValuePickers::createOverlay(const QString& name, std::function<void()> cancel,
                                            std::function<void()> confirm, OverlayButtons buttons)
{
    if (m_member.beforeOpening)
        m_member.beforeOpening();
    setNavigationBarHidden(true);

    QWidget* overlay = CommonHelp::createViewWithFrame(QRectF(QPointF(0, 0), QSizeF(m_form->size())), kOverlayColor,
                                                       m_form);
    overlay->setObjectName(name);
    if (buttons == OverlayButtons::QQConfirmOnly || buttons == OverlayButtons::QQTitled) {
        addQQButtons(overlay, std::move(cancel), std::move(confirm), buttons == OverlayButtons::QQTitled);
        overlay->show();
        overlay->raise();
        return overlay;
    }
    if (buttons == OverlayButtons::ConfirmOnlyBar) {
        // Once open, the date and height overlays close only by choosing.
        Button* sure = CommonHelp::createButtonWithFrameAndImageName(
            QRectF(85, 0.75 * ScreenProfile::height(), 149, 43), QString(), std::move(confirm), this, overlay);
        sure->setBackgroundImage(ImageHelpers::imageWithLuminosityColor(
            ImageLibrary::imageNamed(QStringLiteral("register_inform_button.png")), themeColor()));
        sure->setTitle(QStringLiteral("确定"));
        sure->setTitleColor(Qt::white);
        sure->setTitleFont(AppFont::font(17));
        sure->setObjectName(QStringLiteral("pickerConfirmButton"));
        overlay->show();
        overlay->raise();
        return overlay;
    }
    const qreal buttonsY = 0.7 * ScreenProfile::height();
    Button* cancelButton = nullptr;
    Button* sureButton = nullptr;
    if (buttons == OverlayButtons::Titled) {
        cancelButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(30, buttonsY, 110, 40), QStringLiteral("取消"),
                                                                 QString(), std::move(cancel), this, overlay);
        sureButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(180, buttonsY, 110, 40), QStringLiteral("确定"),
                                                               QString(), std::move(confirm), this, overlay);
        const struct
        {
            Button* button;
            QColor color;
        } styles[] = {{cancelButton, QColor(255, 93, 105)}, {sureButton, QColor(8, 152, 255)}};
        for (const auto& style : styles) {
            style.button->setBackgroundColor(style.color);
            style.button->setCornerRadius(6);
            style.button->setTitleColor(Qt::white);
            style.button->setTitleFont(AppFont::font(20));
        }
    } else {
        cancelButton = CommonHelp::createButtonWithFrameAndImageName(
            QRectF(30, buttonsY, 110, 40), QStringLiteral("common_cancle.png"), std::move(cancel), this, overlay);
        sureButton = CommonHelp::createButtonWithFrameAndImageName(
            QRectF(180, buttonsY, 110, 40), QStringLiteral("common_sure.png"), std::move(confirm), this, overlay);
    }
    cancelButton->setObjectName(QStringLiteral("pickerCancelButton"));
    sureButton->setObjectName(QStringLiteral("pickerConfirmButton"));
    overlay->show();
    overlay->raise();
    return overlay;
}

void ProfileValuePickers::addQQButtons(QWidget* overlay, std::function<void()> cancel, std::function<void()> confirm,
                                       bool withCancel)
{
    const qreal H = ScreenProfile::height();
    const auto titled = [&](const QRectF& frame, const QString& title, std::function<void()> action,
                            const QColor& background, int fontSize, const char* name) {
        Button* button =
            CommonHelp::createButtonWithFrameAndTitle(frame, title, QString(), std::move(action), this, overlay);
        button->setBackgroundColor(background);
        button->setCornerRadius(5);
        button->setTitleColor(Qt::white);
        button->setTitleFont(AppFont::font(fontSize));
        button->setObjectName(QLatin1String(name));
    };
    if (!withCancel) {
        // Once open, the date and height overlays close only by choosing.
        titled(QRectF(85, 0.75 * H, 150, 40), QStringLiteral("确定"), std::move(confirm), QColor(8, 152, 255), 17,
               "pickerConfirmButton");
        return;
    }
    titled(QRectF(40, 0.7 * H, 100, 43), QStringLiteral("取消"), std::move(cancel), QColor(255, 102, 102), 17,
           "pickerCancelButton");
    titled(QRectF(180, 0.7 * H, 100, 43), QStringLiteral("确定"), std::move(confirm), QColor(8, 152, 255), 17,
           "pickerConfirmButton");
}

void ProfileValuePickers::closeOverlay(QPointer<QWidget>& overlay)
{
    setNavigationBarHidden(false);
    if (overlay) {
        overlay->hide();
        overlay->deleteLater();
    }
    overlay = nullptr;
}

// Birthday.

void ProfileValuePickers::createDatePicker()
{
    const OverlayButtons buttons = m_member.qqOverlayButtons ? OverlayButtons::QQConfirmOnly
                                   : m_member.confirmOnlyBar    ? OverlayButtons::ConfirmOnlyBar
                                   : m_member.titledDateButtons ? OverlayButtons::Titled
                                                                : OverlayButtons::Pictures;
    _datePickerBackView = createOverlay(QStringLiteral("datePickerBackView"), [this] { cancelBirthday(); },
                                        [this] { confirmBirthday(); }, buttons);
    _datePicker = new DatePicker(DatePicker::Mode::Date, _datePickerBackView);
    _datePicker->setObjectName(QStringLiteral("datePicker"));
    _datePicker->setGeometry(0, int(0.2 * ScreenProfile::height()), 320, 180);
    const QDate today = Clock::today();
    const bool baby = m_member.babyBirthday && m_member.babyBirthday();
    _datePicker->setMinimumDate(baby ? ProfilePickerRules::babyEarliestBirthday(today)
                                     : ProfilePickerRules::earliestBirthday(today));
    _datePicker->setMaximumDate(ProfilePickerRules::latestBirthday(today));
    _datePicker->setDate(baby ? today : ProfilePickerRules::birthdayInitialDate());
    _datePicker->show();
}

void ProfileValuePickers::cancelBirthday()
{
    closeOverlay(_datePickerBackView);
}

void ProfileValuePickers::confirmBirthday()
{
    if (!_datePicker)
        return;
    _birthday = _datePicker->date().toString(QStringLiteral("yyyy-MM-dd"));
    showValue(_birthdayLabel, _birthday);
    const bool baby = m_member.babyBirthday && m_member.babyBirthday();
    if (!baby)
        showAgeWarning();
    closeOverlay(_datePickerBackView);
    emit birthdayConfirmed();
}

void ProfileValuePickers::showAgeWarning()
{
    if (!m_member.ageWarnings) {
        if (const std::optional<QString> notice = ProfilePickerRules::birthdayAgeNotice(_birthday, Clock::today())) {
            auto* alert = new AlertView(ProfilePickerRules::ageNoticeTitle(), *notice,
                                        ProfilePickerRules::ageNoticeButton(), {});
            alert->show();
        }
        return;
    }
    const AgeWarnings& texts = *m_member.ageWarnings;
    QString message;
    switch (ProfilePickerRules::ageBand(_birthday, Clock::today())) {
    case ProfilePickerRules::AgeBand::UnderTen:
        message = texts.underTen;
        break;
    case ProfilePickerRules::AgeBand::UnderEighteen:
        message = texts.underEighteen;
        break;
    case ProfilePickerRules::AgeBand::None:
        return;
    }
    auto* alert = new AlertView(texts.title, message, texts.button, {});
    alert->show();
}

// Height.

void ProfileValuePickers::createHeightPicker()
{
    _heightPickerBackView = createOverlay(QStringLiteral("heightPickerBackView"), [this] { cancelHeight(); },
                                          [this] { confirmHeight(); },
                                          m_member.qqOverlayButtons ? OverlayButtons::QQConfirmOnly
                                          : m_member.confirmOnlyBar ? OverlayButtons::ConfirmOnlyBar
                                                                    : OverlayButtons::Pictures);
    m_heightColumn = ProfilePickerRules::heightColumn(m_member.heightMember ? m_member.heightMember()
                                                                            : ProfilePickerRules::HeightMember::Visitor);
    _heightPicker = new PickerView(_heightPickerBackView);
    _heightPicker->setObjectName(QStringLiteral("heightPicker"));
    _heightPicker->setDataSource(this);
    _heightPicker->setDelegate(this);
    _heightPicker->setGeometry(90, int(0.2 * ScreenProfile::height()), 140, 180);
    _heightPicker->reloadAllComponents();
    _selected_row = m_heightColumn.defaultRow;
    _heightPicker->selectRow(_selected_row, 0);
    _heightPicker->show();
}

void ProfileValuePickers::cancelHeight()
{
    closeOverlay(_heightPickerBackView);
}

void ProfileValuePickers::confirmHeight()
{
    _height = m_heightColumn.textAt(_selected_row);
    showValue(_heightLabel, QStringLiteral("%1 cm").arg(_height));
    closeOverlay(_heightPickerBackView);
    emit heightConfirmed();
}

// Waist and hip.

void ProfileValuePickers::createRatioPicker()
{
    _waistHipRatioPickerBackView = createOverlay(QStringLiteral("waistHipRatioPickerBackView"),
                                                 [this] { cancelRatio(); }, [this] { buttonOkDownRatio(); },
                                                 m_member.qqOverlayButtons ? OverlayButtons::QQTitled
                                                                           : OverlayButtons::Pictures);
    const int top = int(0.2 * ScreenProfile::height());
    const struct
    {
        QPointer<PickerView>* field;
        int tag;
        int x;
        const char* heading;
        const char* name;
    } pickers[] = {{&_ratioPicker1, ProfilePickerRules::waistPickerTag, 30, "腰围", "ratioPicker1"},
                   {&_ratioPicker2, ProfilePickerRules::hipPickerTag, 170, "臀围", "ratioPicker2"}};
    for (const auto& p : pickers) {
        QLabel* heading = CommonHelp::createLabelWithFrame(QRectF(p.x, top - 30, 120, 24), QString::fromUtf8(p.heading),
                                                           Qt::black, AppFont::font(17), _waistHipRatioPickerBackView);
        heading->setAlignment(Qt::AlignCenter);
        auto* picker = new PickerView(_waistHipRatioPickerBackView);
        picker->setObjectName(QString::fromLatin1(p.name));
        picker->setProperty("tag", p.tag);
        picker->setDataSource(this);
        picker->setDelegate(this);
        picker->setGeometry(p.x, top, 120, 180);
        picker->reloadAllComponents();
        picker->show();
        *p.field = picker;
    }
    const int defaultRow = ProfilePickerRules::waistHipColumn().defaultRow;
    const std::pair<int, int> rows =
        m_member.ratioStartRows ? m_member.ratioStartRows() : std::pair<int, int>(defaultRow, defaultRow);
    _selected_row1 = rows.first;
    _selected_row2 = rows.second;
    _ratioPicker1->selectRow(_selected_row1, 0);
    _ratioPicker2->selectRow(_selected_row2, 0);
}

void ProfileValuePickers::cancelRatio()
{
    closeOverlay(_waistHipRatioPickerBackView);
}

void ProfileValuePickers::buttonOkDownRatio()
{
    const ProfilePickerRules::ValueColumn column = ProfilePickerRules::waistHipColumn();
    const int waist = column.valueAt(_selected_row1);
    const int hip = column.valueAt(_selected_row2);
    if (!WaistHipRatioRule::accepts(waist, hip)) {
        CommonHelp::alertWithMessage(WaistHipRatioRule::refusalMessage());
        return;
    }
    _waist = waist;
    _hip = hip;
    _ratio = WaistHipRatioRule::ratioText(waist, hip);
    showValue(_waistHipLabel, _ratio);
    closeOverlay(_waistHipRatioPickerBackView);
    emit waistHipConfirmed();
}

// Columns, told apart by the picker's tag.

int ProfileValuePickers::tagOf(PickerView* picker) const
{
    return picker ? picker->property("tag").toInt() : 0;
}

ProfilePickerRules::ValueColumn ProfileValuePickers::columnOf(PickerView* picker) const
{
    const int tag = tagOf(picker);
    if (tag == ProfilePickerRules::waistPickerTag || tag == ProfilePickerRules::hipPickerTag)
        return ProfilePickerRules::waistHipColumn();
    return m_heightColumn;
}

int ProfileValuePickers::numberOfComponents(PickerView*)
{
    return 2;
}

int ProfileValuePickers::numberOfRows(PickerView* picker, int component)
{
    return component == 0 ? columnOf(picker).rowCount() : 1;
}

QString ProfileValuePickers::titleForRow(PickerView* picker, int row, int component)
{
    if (component == 0)
        return columnOf(picker).textAt(row);
    const int tag = tagOf(picker);
    const bool waistHip = tag == ProfilePickerRules::waistPickerTag || tag == ProfilePickerRules::hipPickerTag;
    return waistHip ? ProfilePickerRules::waistHipUnit() : m_member.heightUnit;
}

int ProfileValuePickers::widthForComponent(PickerView* picker, int component)
{
    return ProfilePickerRules::columnWidth(tagOf(picker), component);
}

// Only the value column counts: turning the unit column chooses nothing.
void ProfileValuePickers::didSelectRow(PickerView* picker, int row, int component)
{
    if (component != 0)
        return;
    const int tag = tagOf(picker);
    if (tag == ProfilePickerRules::waistPickerTag)
        _selected_row1 = row;
    else if (tag == ProfilePickerRules::hipPickerTag)
        _selected_row2 = row;
    else
        _selected_row = row;
}

// Sex.

void ProfileValuePickers::createSexSelector(QWidget* parent, const QRect& area)
{
    const int half = area.width() / 2;
    const struct
    {
        int x;
        const char* picture;
        const char* text;
        const char* name;
        QPointer<QLabel>* label;
        void (ProfileValuePickers::*touched)();
    } choices[] = {
        {area.x(), "userInfo_gender_male.png", "男", "maleImageView", &_maleSelectedLabel,
         &ProfileValuePickers::maleImageViewTouched},
        {area.x() + half, "userInfo_gender_female.png", "女", "femaleImageView", &_femaleSelectedLabel,
         &ProfileValuePickers::femaleImageViewTouched},
    };
    for (const auto& choice : choices) {
        const auto touched = choice.touched;
        const QRectF picture(choice.x + (half - 50) / 2, area.y(), 50, 50);
        Button* button = CommonHelp::createButtonWithFrameAndImageName(
            picture, QString::fromLatin1(choice.picture), [this, touched] { (this->*touched)(); }, this, parent);
        button->setObjectName(QString::fromLatin1(choice.name));
        QLabel* label = CommonHelp::createLabelWithFrame(QRectF(choice.x + (half - 40) / 2, area.y() + 54, 40, 32),
                                                         QString::fromUtf8(choice.text), Qt::black, AppFont::font(22),
                                                         parent);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setObjectName(QStringLiteral("%1Label").arg(QString::fromLatin1(choice.name).chopped(9)));
        *choice.label = label;
    }
    // The female label takes taps as well.
    QRectF femaleText = _femaleSelectedLabel->geometry();
    Button* femaleTextButton = CommonHelp::createButtonWithFrameAndImageName(
        femaleText, QString(), [this] { femaleImageViewTouched(); }, this, parent);
    femaleTextButton->setObjectName(QStringLiteral("femaleLabelButton"));
}

void ProfileValuePickers::maleImageViewTouched()
{
    selectSex(1);
}

void ProfileValuePickers::femaleImageViewTouched()
{
    selectSex(0);
}

void ProfileValuePickers::selectSex(int chosen)
{
    sex = chosen;
    const auto paint = [](QLabel* label, bool selected, const char* pattern) {
        if (!label)
            return;
        QPalette colors = label->palette();
        if (selected)
            colors.setBrush(QPalette::Window, QBrush(ImageLibrary::imageNamed(QString::fromLatin1(pattern))));
        else
            colors.setColor(QPalette::Window, QColor(250, 250, 250));
        label->setPalette(colors);
        label->setProperty("selected", selected);
    };
    paint(_maleSelectedLabel, chosen == 1, "register_male_selected.png");
    paint(_femaleSelectedLabel, chosen == 0, "register_female_selected.png");
}
