#pragma once

#include "platform/kit/PickerView.h"

#include <QDate>
#include <QTime>
#include <QWidget>

// A wheel picker of a day ("2024年", "9月", "1日") or of a time of day (hours and minutes). The
// day column follows the month's length; a turn past the allowed range springs back to its edge.
class DatePicker : public QWidget, private PickerViewDataSource, private PickerViewDelegate
{
    Q_OBJECT
public:
    enum class Mode { Date, Time };

    explicit DatePicker(Mode mode = Mode::Date, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    QDate date() const { return m_date; }
    void setDate(const QDate& date, bool animated = false);
    QDate minimumDate() const { return m_minimum; }
    QDate maximumDate() const { return m_maximum; }
    void setMinimumDate(const QDate& date);
    void setMaximumDate(const QDate& date);

    // Hours and minutes only.
    QTime time() const { return m_time; }
    void setTime(const QTime& time, bool animated = false);

    PickerView* pickerView() const { return m_picker; }

signals:
    // The user turned a wheel to another value.
    void valueChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int numberOfComponents(PickerView*) override;
    int numberOfRows(PickerView*, int component) override;
    QString titleForRow(PickerView*, int row, int component) override;
    void didSelectRow(PickerView*, int row, int component) override;

    QDate clamped(const QDate& date) const;
    void showValue(bool animated);

    Mode m_mode;
    PickerView* m_picker;
    QDate m_date;
    QDate m_minimum{1900, 1, 1};
    QDate m_maximum{2100, 12, 31};
    QTime m_time{0, 0};
    int m_shownDays = 0;
};
