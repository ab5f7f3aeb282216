#include "platform/kit/DatePicker.h"

#include "platform/foundation/Clock.h"

#include <algorithm>

namespace {
enum DateColumn { Year, Month, Day };
enum TimeColumn { Hour, Minute };
} // namespace

DatePicker::DatePicker(Mode mode, QWidget* parent)
    : QWidget(parent), m_mode(mode), m_picker(new PickerView(this)), m_date(clamped(Clock::today()))
{
    setObjectName(QStringLiteral("datePicker"));
    resize(320, 216);
    m_picker->setGeometry(rect());
    m_picker->setDataSource(this);
    m_picker->setDelegate(this);
    m_picker->reloadAllComponents();
    showValue(false);
}

void DatePicker::setMode(Mode mode)
{
    m_mode = mode;
    m_picker->reloadAllComponents();
    showValue(false);
}

QDate DatePicker::clamped(const QDate& date) const
{
    if (!date.isValid())
        return m_minimum;
    return std::clamp(date, m_minimum, m_maximum);
}

void DatePicker::setDate(const QDate& date, bool animated)
{
    m_date = clamped(date);
    showValue(animated);
}

void DatePicker::setMinimumDate(const QDate& date)
{
    if (!date.isValid())
        return;
    m_minimum = date;
    m_maximum = std::max(m_maximum, m_minimum);
    m_date = clamped(m_date);
    m_picker->reloadAllComponents();
    showValue(false);
}

void DatePicker::setMaximumDate(const QDate& date)
{
    if (!date.isValid())
        return;
    m_maximum = date;
    m_minimum = std::min(m_minimum, m_maximum);
    m_date = clamped(m_date);
    m_picker->reloadAllComponents();
    showValue(false);
}

void DatePicker::setTime(const QTime& time, bool animated)
{
    m_time = time.isValid() ? QTime(time.hour(), time.minute()) : QTime(0, 0);
    showValue(animated);
}

void DatePicker::showValue(bool animated)
{
    if (m_mode == Mode::Time) {
        m_picker->selectRow(m_time.hour(), Hour, animated);
        m_picker->selectRow(m_time.minute(), Minute, animated);
        return;
    }
    if (m_shownDays != m_date.daysInMonth())
        m_picker->reloadComponent(Day);
    m_picker->selectRow(m_date.year() - m_minimum.year(), Year, animated);
    m_picker->selectRow(m_date.month() - 1, Month, animated);
    m_picker->selectRow(m_date.day() - 1, Day, animated);
}

int DatePicker::numberOfComponents(PickerView*)
{
    return m_mode == Mode::Date ? 3 : 2;
}

int DatePicker::numberOfRows(PickerView*, int component)
{
    if (m_mode == Mode::Time)
        return component == Hour ? 24 : 60;
    switch (component) {
    case Year:
        return m_maximum.year() - m_minimum.year() + 1;
    case Month:
        return 12;
    default:
        m_shownDays = m_date.isValid() ? m_date.daysInMonth() : 31;
        return m_shownDays;
    }
}

QString DatePicker::titleForRow(PickerView*, int row, int component)
{
    if (m_mode == Mode::Time)
        return QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
    switch (component) {
    case Year:
        return QStringLiteral("%1年").arg(m_minimum.year() + row);
    case Month:
        return QStringLiteral("%1月").arg(row + 1);
    default:
        return QStringLiteral("%1日").arg(row + 1);
    }
}

void DatePicker::didSelectRow(PickerView*, int row, int component)
{
    if (m_mode == Mode::Time) {
        m_time = component == Hour ? QTime(row, m_time.minute()) : QTime(m_time.hour(), row);
        emit valueChanged();
        return;
    }
    int year = m_date.year();
    int month = m_date.month();
    int day = m_date.day();
    if (component == Year)
        year = m_minimum.year() + row;
    else if (component == Month)
        month = row + 1;
    else
        day = row + 1;
    // 31 March turned to February lands on its last day.
    const QDate first(year, month, 1);
    const QDate wanted(year, month, std::min(day, first.daysInMonth()));
    const QDate previous = m_date;
    m_date = clamped(wanted);
    showValue(m_date != wanted);
    if (m_date != previous)
        emit valueChanged();
}

void DatePicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_picker->setGeometry(rect());
}
