#include "system/RemindViewController.h"

#include "platform/kit/Button.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/StatusBar.h"
#include "platform/kit/Switch.h"
#include "platform/kit/ViewAnimation.h"
#include "system/PageChrome.h"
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
class TappableLabel : public QLabel
{
public:
    using QLabel::QLabel;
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

void RemindViewController::addDatePicker()
{
    if (m_datePickerBakcView)
        return;
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    StatusBar::setHidden(true);

    // The page may lie under the bar's old place; the overlay covers the whole window.
    QWidget* host = window();
    m_datePickerBakcView = new QWidget(host);
    m_datePickerBakcView->setObjectName(QStringLiteral("datePickerBakcView"));
    m_datePickerBakcView->setAttribute(Qt::WA_StyledBackground);
    m_datePickerBakcView->setStyleSheet(QStringLiteral("#datePickerBakcView { background: rgba(255, 255, 255, 242); }"));
    m_datePickerBakcView->setGeometry(host->rect());

    m_datePicker = new DatePicker(DatePicker::Mode::Time, m_datePickerBakcView);
    m_datePicker->setObjectName(QStringLiteral("datePicker"));
    m_datePicker->setGeometry(0, 120, 320, 216);
    m_datePicker->setTime(QTime::fromString(m_labels[m_tapRemindLabelType]->text(), QStringLiteral("HH:mm")));

    const qreal y = ScreenProfile::height() * 0.8;
    m_cancel = CommonHelp::createButtonWithFrameAndImageName(QRectF(40, y, 100, 43), QStringLiteral("common_cancle.png"),
                                                             [this] { cancle(); }, this, m_datePickerBakcView);
    m_cancel->setObjectName(QStringLiteral("cancleButton"));
    m_sure = CommonHelp::createButtonWithFrameAndImageName(QRectF(180, y, 100, 43), QStringLiteral("common_sure.png"),
                                                           [this] { sure(); }, this, m_datePickerBakcView);
    m_sure->setObjectName(QStringLiteral("sureButton"));
    m_datePickerBakcView->show();
    m_datePickerBakcView->raise();
}

void RemindViewController::sure()
{
    if (m_tapRemindLabelType < 0 || !m_datePicker)
        return;
    const int index = m_tapRemindLabelType;
    const QString time = m_datePicker->time().toString(QStringLiteral("HH:mm"));
    ReminderSchedule::store(index, true, time);
    m_labels[index]->setText(time);
    m_switches[index]->setOn(true);
    ViewAnimation::setAlpha(m_labels[index], 1.0);
    ReminderSchedule::apply();
    closePicker();
}

void RemindViewController::cancle()
{
    closePicker();
}

void RemindViewController::closePicker()
{
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    StatusBar::setHidden(false);
    if (m_datePickerBakcView)
        m_datePickerBakcView->deleteLater();
    m_datePickerBakcView = nullptr;
    m_datePicker = nullptr;
    m_sure = nullptr;
    m_cancel = nullptr;
    m_tapRemindLabelType = -1;
}
