#include "ui/ProfileValuePickers.h"

#include "body/WaistHipRatioRule.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ViewController.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {

QFont valueFont()
{
    return AppFont::font(17);
}

const QColor kPickerBlue(8, 152, 255);

QRect frameAt(int x, double heightShare, int width, int height)
{
    return QRect(x, int(heightShare * ScreenProfile::height()), width, height);
}

PickerSheet::ButtonLook pictureButton(const QRect& frame, const char* image)
{
    PickerSheet::ButtonLook look;
    look.frame = frame;
    look.image = ImageLibrary::imageNamed(QString::fromLatin1(image));
    return look;
}

PickerSheet::ButtonLook titledButton(const QRect& frame, const char* title, const QColor& plate, int pixels, int radius)
{
    PickerSheet::ButtonLook look;
    look.frame = frame;
    look.title = QString::fromUtf8(title);
    look.background = plate;
    look.titlePixels = pixels;
    look.cornerRadius = radius;
    return look;
}

} // namespace

QColor ProfileValuePickers::themeColor()
{
    // Before a theme is stored, the first one's blue.
    const QColor theme = ThemeColor::gloablTextColor();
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

PickerSheet::OverlayLayout ProfileValuePickers::overlayLayout(Kind kind) const
{
    const Look look = m_member.look;
    PickerSheet::OverlayLayout layout;
    const QRect cancelFrame = frameAt(40, 0.7, 100, 43);
    const QRect sureFrame = frameAt(180, 0.7, 100, 43);
    layout.cancel = pictureButton(cancelFrame, "common_cancle.png");
    layout.done = pictureButton(sureFrame, "common_sure.png");

    if (kind == Kind::WaistHip) {
        layout.pickerFrames = {frameAt(0, 0.3, 160, 50), frameAt(160, 0.3, 160, 50)};
        layout.headingBox = QRect(12, 100, 296, 34);
        layout.headingFrames = {QRect(65, 100, 100, 34), QRect(215, 100, 100, 34)};
        if (look == Look::QQProfile) {
            layout.cancel = titledButton(cancelFrame, "取消", QColor(255, 102, 102), 17, 5);
            layout.done = titledButton(sureFrame, "确定", kPickerBlue, 17, 5);
        }
        return layout;
    }

    const bool birthday = kind == Kind::Birthday;
    switch (look) {
    case Look::Registration: {
        layout.pickerFrames = {birthday ? frameAt(0, 0.25, 320, 190) : frameAt(0, 0.3, 320, 50)};
        layout.cancel = {};
        // The plate is blank, so it carries the title in the theme's colour.
        layout.done = pictureButton(frameAt(85, 0.75, 149, 43), "register_inform_button.png");
        layout.done.image = ImageHelpers::imageWithLuminosityColor(layout.done.image, themeColor());
        layout.done.title = QStringLiteral("确定");
        break;
    }
    case Look::QQProfile:
        layout.pickerFrames = {birthday ? frameAt(0, 0.22, 320, 200) : frameAt(0, 0.25, 320, 50)};
        layout.cancel = {};
        layout.done = titledButton(frameAt(85, 0.75, 150, 40), "确定", kPickerBlue, 17, 5);
        break;
    case Look::ManualEntry:
        if (birthday) {
            layout.cancel = titledButton(cancelFrame, "取消", QColor(255, 93, 105), 20, 6);
            layout.done = titledButton(sureFrame, "确定", kPickerBlue, 20, 6);
        }
        [[fallthrough]];
    case Look::ProfileForm:
    case Look::Visitor:
        layout.pickerFrames = {birthday ? QRect(0, 50, 320, 200) : QRect(0, 100, 320, 50)};
        break;
    }
    return layout;
}

PickerSheet* ProfileValuePickers::openSheet(PickerSheet* sheet, const QString& name, bool cancellable, Kind kind)
{
    if (m_member.beforeOpening)
        m_member.beforeOpening();
    sheet->setObjectName(name);
    sheet->presentAsOverlay(overlayLayout(kind));
    sheet->setCancellable(cancellable);
    sheet->closesWith(m_form);
    sheet->show();
    return sheet;
}

DatePicker* ProfileValuePickers::datePicker() const
{
    return birthdaySheet() ? m_birthdaySheet->datePicker() : nullptr;
}

PickerView* ProfileValuePickers::heightPicker() const
{
    return heightSheet() ? m_heightSheet->wheelPicker(0) : nullptr;
}

PickerView* ProfileValuePickers::ratioPicker1() const
{
    return waistHipSheet() ? m_waistHipSheet->wheelPicker(0) : nullptr;
}

PickerView* ProfileValuePickers::ratioPicker2() const
{
    return waistHipSheet() ? m_waistHipSheet->wheelPicker(1) : nullptr;
}

// Birthday.

void ProfileValuePickers::createDatePicker()
{
    if (birthdaySheet())
        return;
    auto* sheet = new PickerSheet(QStringLiteral("生日"), DatePicker::Mode::Date);
    DatePicker* picker = sheet->datePicker();
    const QDate today = Clock::today();
    const bool baby = m_member.babyBirthday && m_member.babyBirthday();
    picker->setMinimumDate(baby ? ProfilePickerRules::babyEarliestBirthday(today)
                                : ProfilePickerRules::earliestBirthday(today));
    picker->setMaximumDate(ProfilePickerRules::latestBirthday(today));
    picker->setDate(baby ? today : ProfilePickerRules::birthdayInitialDate());
    connect(sheet, &PickerSheet::doneTapped, this, &ProfileValuePickers::confirmBirthday);
    m_birthdaySheet = openSheet(sheet, QStringLiteral("birthdaySheet"), !m_member.confirmOnly, Kind::Birthday);
}

void ProfileValuePickers::confirmBirthday()
{
    _birthday = m_birthdaySheet->datePicker()->date().toString(QStringLiteral("yyyy-MM-dd"));
    showValue(_birthdayLabel, _birthday);
    const bool baby = m_member.babyBirthday && m_member.babyBirthday();
    if (!baby)
        showAgeWarning();
    m_birthdaySheet->dismiss();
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
    if (heightSheet())
        return;
    m_heightColumn = ProfilePickerRules::heightColumn(m_member.heightMember ? m_member.heightMember()
                                                                            : ProfilePickerRules::HeightMember::Visitor);
    PickerSheet::Wheel wheel;
    wheel.rows = m_heightColumn.texts();
    wheel.selectedRow = m_heightColumn.defaultRow;
    wheel.unit = m_member.heightUnit;
    wheel.valueWidth = ProfilePickerRules::columnWidth(0, 0);
    wheel.unitWidth = ProfilePickerRules::columnWidth(0, 1);
    auto* sheet = new PickerSheet(QStringLiteral("身高"), {wheel});
    connect(sheet, &PickerSheet::doneTapped, this, &ProfileValuePickers::confirmHeight);
    m_heightSheet = openSheet(sheet, QStringLiteral("heightSheet"), !m_member.confirmOnly, Kind::Height);
}

void ProfileValuePickers::confirmHeight()
{
    _height = m_heightColumn.textAt(m_heightSheet->selectedRow(0));
    showValue(_heightLabel, QStringLiteral("%1 cm").arg(_height));
    m_heightSheet->dismiss();
    emit heightConfirmed();
}

// Waist and hip.

void ProfileValuePickers::createRatioPicker()
{
    if (waistHipSheet())
        return;
    const ProfilePickerRules::ValueColumn column = ProfilePickerRules::waistHipColumn();
    const std::pair<int, int> rows = m_member.ratioStartRows ? m_member.ratioStartRows()
                                                             : std::pair<int, int>(column.defaultRow, column.defaultRow);
    const auto wheel = [&](int tag, int row, const char* heading) {
        PickerSheet::Wheel w;
        w.rows = column.texts();
        w.selectedRow = row;
        w.unit = ProfilePickerRules::waistHipUnit();
        w.heading = QString::fromUtf8(heading);
        w.valueWidth = ProfilePickerRules::columnWidth(tag, 0);
        w.unitWidth = ProfilePickerRules::columnWidth(tag, 1);
        return w;
    };
    auto* sheet = new PickerSheet(QStringLiteral("腰臀比"),
                                  {wheel(ProfilePickerRules::waistPickerTag, rows.first, "腰围"),
                                   wheel(ProfilePickerRules::hipPickerTag, rows.second, "臀围")});
    connect(sheet, &PickerSheet::doneTapped, this, &ProfileValuePickers::buttonOkDownRatio);
    m_waistHipSheet = openSheet(sheet, QStringLiteral("waistHipSheet"), true, Kind::WaistHip);
}

// A refused pair keeps the sheet open on the refusal's alert.
void ProfileValuePickers::buttonOkDownRatio()
{
    const ProfilePickerRules::ValueColumn column = ProfilePickerRules::waistHipColumn();
    const int waist = column.valueAt(m_waistHipSheet->selectedRow(0));
    const int hip = column.valueAt(m_waistHipSheet->selectedRow(1));
    if (!WaistHipRatioRule::accepts(waist, hip)) {
        CommonHelp::alertWithMessage(WaistHipRatioRule::refusalMessage());
        return;
    }
    _waist = waist;
    _hip = hip;
    _ratio = WaistHipRatioRule::ratioText(waist, hip);
    showValue(_waistHipLabel, _ratio);
    m_waistHipSheet->dismiss();
    emit waistHipConfirmed();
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
