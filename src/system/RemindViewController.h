#pragma once

#include "ui/QuenvarBaseViewController.h"

#include <QPointer>

class Button;
class DatePicker;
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
    // The open picker's overlay and wheels, and the reminder it edits (0 to 2), else null / -1.
    QWidget* datePickerBackView() const { return m_datePickerBakcView; }
    DatePicker* datePicker() const { return m_datePicker; }
    Button* sureButton() const { return m_sure; }
    Button* cancelButton() const { return m_cancel; }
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
    void closePicker();

    QLabel* m_labels[3] = {};
    Switch* m_switches[3] = {};
    QPointer<QWidget> m_datePickerBakcView;
    DatePicker* m_datePicker = nullptr;
    Button* m_sure = nullptr;
    Button* m_cancel = nullptr;
    int m_tapRemindLabelType = -1;
};
