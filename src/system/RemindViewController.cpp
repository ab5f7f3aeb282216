#include "system/RemindViewController.h"

#include "platform/kit/Button.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/PickerSheet.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Switch.h"
#include "platform/kit/ViewAnimation.h"
#include "ui/PageChrome.h"
#include "system/ReminderSchedule.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

// A label that reports taps.
class TappableLabel : public Label
{
public:
    using Label::Label;
    std::function<void()> onTap;

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (onTap && rect().contains(event->position().toPoint()))
            onTap();
    }
};

} // namespace

RemindViewController::RemindViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("remindViewController"));
    setTitle(Localizable::text(QStringLiteral("RemindViewController_showtine")));
}

void RemindViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this);
    addRemindIcon();
    addThreeBackView();
}

void RemindViewController::addRemindIcon()
{
    const bool fourInch = ScreenProfile::isFourInch();
    const qreal top = fourInch ? 568 * 0.10 : 480 * 0.05;
    ImageView* icon = CommonHelp::createImageViewWithFrame(QRectF(100, top, 120, 125), QString(), this);
    icon->setObjectName(QStringLiteral("remindIcon"));
    icon->setImage(ImageHelpers::imageWithLuminosityColor(ImageLibrary::imageNamed(QStringLiteral("remind_remindIcon")),
                                                          ThemeColor::gloablTextColor()));
}

void RemindViewController::addThreeBackView()
{
    const int height = ScreenProfile::height();
    const qreal tops[] = {0.40, 0.55, 0.70};
    for (int i = 0; i < ReminderSchedule::count; ++i) {
        QWidget* row = CommonHelp::createViewWithFrame(QRectF(0, height * tops[i], 320, 70), Qt::white, this);
        auto* label = new TappableLabel(row);
        label->setObjectName(QStringLiteral("remindLabel%1").arg(i));
        label->setGeometry(20, 0, 220, 70);
        label->setFont(AppFont::font(30));
        label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
        label->onTap = [this, i] { tapLabel(i); };
        m_labels[i] = label;
        auto* remindSwitch = new Switch(row);
        remindSwitch->setObjectName(QStringLiteral("remindSwitch%1").arg(i));
        remindSwitch->setGeometry(240, 15, 70, 40);
        connect(remindSwitch, &Switch::valueChanged, this, [this, i] { switchChanged(i); });
        m_switches[i] = remindSwitch;
        loadRow(i);
    }
}

void RemindViewController::loadRow(int index)
{
    m_labels[index]->setText(ReminderSchedule::timeText(index));
    const bool on = ReminderSchedule::isOn(index);
    m_switches[index]->setOn(on);
    ViewAnimation::setAlpha(m_labels[index], on ? 1.0 : 0.5);
}

void RemindViewController::tapLabel(int index)
{
    m_tapRemindLabelType = index;
    addDatePicker();
}

void RemindViewController::switchChanged(int index)
{
    const bool on = m_switches[index]->isOn();
    ViewAnimation::setAlpha(m_labels[index], on ? 1.0 : 0.5);
    ReminderSchedule::store(index, on);
    ReminderSchedule::apply();
    if (on)
        tapLabel(index);
}

PickerSheet* RemindViewController::timeSheet() const
{
    return m_timeSheet;
}

DatePicker* RemindViewController::datePicker() const
{
    return timeSheet() ? timeSheet()->datePicker() : nullptr;
}

Button* RemindViewController::sureButton() const
{
    return timeSheet() ? timeSheet()->doneButton() : nullptr;
}

Button* RemindViewController::cancelButton() const
{
    return timeSheet() ? timeSheet()->cancelButton() : nullptr;
}

void RemindViewController::addDatePicker()
{
    if (timeSheet())
        return;
    m_timeSheet = new PickerSheet(Localizable::text(QStringLiteral("RemindViewController_showtine")), DatePicker::Mode::Time);
    m_timeSheet->setObjectName(QStringLiteral("remindTimeSheet"));
    m_timeSheet->closesWith(this);
    const int buttonsY = int(0.8 * ScreenProfile::height());
    PickerSheet::OverlayLayout layout;
    layout.pickerFrames = {QRect(0, 120, ScreenProfile::width, 216)};
    layout.cancel.frame = QRect(40, buttonsY, 100, 43);
    layout.cancel.image = ImageLibrary::imageNamed(QStringLiteral("common_cancle.png"));
    layout.done.frame = QRect(180, buttonsY, 100, 43);
    layout.done.image = ImageLibrary::imageNamed(QStringLiteral("common_sure.png"));
    m_timeSheet->presentAsOverlay(layout);
    m_timeSheet->datePicker()->setTime(
        QTime::fromString(m_labels[m_tapRemindLabelType]->text(), QStringLiteral("HH:mm")));
    connect(m_timeSheet, &PickerSheet::doneTapped, this, &RemindViewController::sure);
    connect(m_timeSheet, &PickerSheet::cancelled, this, [this] { m_tapRemindLabelType = -1; });
    m_timeSheet->show();
}

void RemindViewController::sure()
{
    if (m_tapRemindLabelType < 0 || !timeSheet())
        return;
    const int index = m_tapRemindLabelType;
    const QString time = m_timeSheet->datePicker()->time().toString(QStringLiteral("HH:mm"));
    ReminderSchedule::store(index, true, time);
    m_labels[index]->setText(time);
    m_switches[index]->setOn(true);
    ViewAnimation::setAlpha(m_labels[index], 1.0);
    ReminderSchedule::apply();
    m_timeSheet->dismiss();
    m_tapRemindLabelType = -1;
}

void RemindViewController::cancle()
{
    if (timeSheet())
        m_timeSheet->dismiss();
    m_tapRemindLabelType = -1;
}
