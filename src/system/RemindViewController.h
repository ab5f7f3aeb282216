#pragma once

#include "ui/QuenvarBaseViewController.h"

#include <QPointer>

class Button;
class DatePicker;
class PickerSheet;
class QLabel;
class Switch;

// The weighing-reminder page: three rows of a clock time and a switch. A switch turned on opens
// the time picker at once; a tap on a time opens it too; confirming stores the time and turns
// the reminder on. Every change schedules exactly the reminders that are on.
class RemindViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit RemindViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    QLabel* timeLabel(int index) const { return m_labels[index]; }
    Switch* remindSwitch(int index) const { return m_switches[index]; }
    // The open time sheet and the reminder it edits (0 to 2), else null / -1.
    PickerSheet* timeSheet() const;
    DatePicker* datePicker() const;
    Button* sureButton() const;
    Button* cancelButton() const;
    int tapRemindLabelType() const { return m_tapRemindLabelType; }

    void tapLabel(int index);
    void switchChanged(int index);
    void sure();
    void cancle();

private:
    void addRemindIcon();
    void addThreeBackView();
    void loadRow(int index);
    void addDatePicker();

    QLabel* m_labels[3] = {};
    Switch* m_switches[3] = {};
    QPointer<PickerSheet> m_timeSheet;
    int m_tapRemindLabelType = -1;
};
