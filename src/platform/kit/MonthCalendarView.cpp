#include "platform/kit/MonthCalendarView.h"

#include "platform/foundation/Clock.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/StyleTokens.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kDayText(0, 0, 0);
const QColor kTodayText(255, 59, 48);
const QColor kBadgeText(255, 149, 0);

int columnLeft(int column, int width)
{
    return column * width / 7;
}
} // namespace

// One day of the shown month: its number, a ring when selected, its mark and its badge.
class CalendarDayCell : public QWidget
{
public:
    CalendarDayCell(MonthCalendarView* calendar, const QDate& date) : QWidget(calendar), m_calendar(calendar), m_date(date)
    {
        setObjectName(QStringLiteral("day_%1").arg(date.day()));
        StyleTokens::repaintOnTintChange(this);
    }

    // The same day of another month: the cell keeps its place in the list and its name.
    void setDate(const QDate& date)
    {
        m_date = date;
        update();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_calendar->dayTapped(m_date);
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_calendar->cellStyle() == MonthCalendarView::CellStyle::Tiles) {
            paintTile(painter);
            return;
        }
        const int side = std::min(width(), height()) - 8;
        const QRectF circle((width() - side) / 2.0, 2, side, side);
        const bool selected = m_calendar->selectedDate() == m_date;
        if (selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(StyleTokens::tintColor());
            painter.drawEllipse(circle);
        }
        QFont font = painter.font();
        font.setPixelSize(15);
        painter.setFont(font);
        painter.setPen(selected ? Qt::white : (m_date == Clock::today() ? kTodayText : kDayText));
        painter.drawText(circle, Qt::AlignCenter, QString::number(m_date.day()));
        const QColor mark = m_calendar->markOn(m_date);
        if (mark.isValid()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(mark);
            painter.drawEllipse(QPointF(width() / 2.0, height() - 4), 2.5, 2.5);
        }
        const QString badge = m_calendar->badgeOn(m_date);
        if (!badge.isEmpty()) {
            font.setPixelSize(9);
            painter.setFont(font);
            painter.setPen(kBadgeText);
            painter.drawText(QRect(width() / 2 + 4, 0, width() / 2 - 4, 12), Qt::AlignLeft | Qt::AlignTop, badge);
        }
    }

private:
    void paintTile(QPainter& painter)
    {
        const bool selected = m_calendar->selectedDate() == m_date;
        painter.setPen(selected ? QPen(StyleTokens::tintColor(), 1) : QPen(Qt::NoPen));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        QFont font = painter.font();
        font.setPixelSize(16);
        painter.setFont(font);
        painter.setPen(kDayText);
        painter.drawText(QRect(4, 2, width() - 4, 18), Qt::AlignLeft | Qt::AlignTop, QString::number(m_date.day()));
        const QImage mark = m_calendar->markImageOn(m_date);
        if (!mark.isNull()) {
            painter.drawImage(QRectF(width() - 22, height() - 19, 20, 17), mark);
            return;
        }
        const QString badge = m_calendar->badgeOn(m_date);
        if (badge.isEmpty())
            return;
        const QRectF disc(width() - 20, height() - 20, 18, 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(StyleTokens::tintColor());
        painter.drawEllipse(disc);
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(disc, Qt::AlignCenter, badge);
    }

    MonthCalendarView* m_calendar;
    QDate m_date;
};

MonthCalendarView::MonthCalendarView(QWidget* parent) : QWidget(parent), m_grid(Clock::today())
{
    setObjectName(QStringLiteral("monthCalendarView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    resize(ScreenProfile::width, 0);
    rebuild();
}

void MonthCalendarView::setCellStyle(CellStyle style)
{
    m_cellStyle = style;
    setAutoFillBackground(style == CellStyle::Circles);
    rebuild();
}

void MonthCalendarView::setMarkImage(const QDate& date, const QImage& image)
{
    image.isNull() ? void(m_markImages.remove(date)) : void(m_markImages.insert(date, image));
    if (QWidget* cell = dayCell(date.day()); cell && m_grid.cellOf(date))
        cell->update();
}

QRect MonthCalendarView::cellRect(int row, int column) const
{
    if (m_cellStyle == CellStyle::Tiles) {
        const int left = column * (width() - 6) / 7 + column;
        const int right = (column + 1) * (width() - 6) / 7 + column;
        return QRect(left, m_headerHeight + row * (m_rowHeight + 1), right - left, m_rowHeight);
    }
    const int left = columnLeft(column, width());
    return QRect(left, m_headerHeight + row * m_rowHeight, columnLeft(column + 1, width()) - left, m_rowHeight);
}

void MonthCalendarView::setMonth(const QDate& day)
{
    if (!day.isValid())
        return;
    m_grid = MonthGrid(day);
    rebuild();
    emit monthChanged(m_grid.firstDay());
}

void MonthCalendarView::showNextMonth()
{
    setMonth(m_grid.firstDay().addMonths(1));
}

void MonthCalendarView::showPreviousMonth()
{
    setMonth(m_grid.firstDay().addMonths(-1));
}

void MonthCalendarView::setRowHeight(int height)
{
    m_rowHeight = height;
    rebuild();
}

void MonthCalendarView::setHeaderHeight(int height)
{
    m_headerHeight = height;
    rebuild();
}

int MonthCalendarView::fittingHeight() const
{
    const int gap = m_cellStyle == CellStyle::Tiles ? 1 : 0;
    return m_headerHeight + m_grid.rowCount() * (m_rowHeight + gap);
}

void MonthCalendarView::setMark(const QDate& date, const QColor& color)
{
    color.isValid() ? void(m_marks.insert(date, color)) : void(m_marks.remove(date));
    if (QWidget* cell = dayCell(date.day()); cell && m_grid.cellOf(date))
        cell->update();
}

void MonthCalendarView::setBadge(const QDate& date, const QString& text)
{
    text.isEmpty() ? void(m_badges.remove(date)) : void(m_badges.insert(date, text));
    if (QWidget* cell = dayCell(date.day()); cell && m_grid.cellOf(date))
        cell->update();
}

void MonthCalendarView::clearMarks()
{
    m_marks.clear();
    m_badges.clear();
    m_markImages.clear();
    update();
    for (QWidget* cell : std::as_const(m_cells))
        cell->update();
}

void MonthCalendarView::setSelectedDate(const QDate& date)
{
    m_selected = date;
    for (QWidget* cell : std::as_const(m_cells))
        cell->update();
}

QWidget* MonthCalendarView::dayCell(int day) const
{
    return day >= 1 && day <= m_cells.size() ? m_cells.at(day - 1) : nullptr;
}

void MonthCalendarView::dayTapped(const QDate& date)
{
    setSelectedDate(date);
    emit daySelected(date);
}

void MonthCalendarView::rebuild()
{
    // Another month keeps the cells of the days both months have.
    while (m_cells.size() > m_grid.dayCount())
        delete m_cells.takeLast();
    for (int day = 1; day <= m_grid.dayCount(); ++day) {
        const QDate date = m_grid.firstDay().addDays(day - 1);
        if (day <= m_cells.size()) {
            static_cast<CalendarDayCell*>(m_cells.at(day - 1))->setDate(date);
            continue;
        }
        auto* cell = new CalendarDayCell(this, date);
        cell->show();
        m_cells.append(cell);
    }
    resize(width(), fittingHeight());
    layoutCells();
    update();
}

void MonthCalendarView::layoutCells()
{
    for (int day = 1; day <= m_cells.size(); ++day) {
        const auto cell = m_grid.cellOf(m_grid.firstDay().addDays(day - 1));
        m_cells.at(day - 1)->setGeometry(cellRect(cell->first, cell->second));
    }
}

void MonthCalendarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCells();
}

void MonthCalendarView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    QFont font = painter.font();
    const bool tiles = m_cellStyle == CellStyle::Tiles;
    font.setPixelSize(tiles ? 13 : 12);
    painter.setFont(font);
    static const QStringList names{"日", "一", "二", "三", "四", "五", "六"};
    for (int c = 0; c < 7; ++c) {
        const bool weekend = c == 0 || c == 6;
        painter.setPen(tiles ? (weekend ? StyleTokens::tintColor() : QColor(Qt::black)) : StyleTokens::secondaryTextColor());
        painter.drawText(QRect(columnLeft(c, width()), 0, columnLeft(c + 1, width()) - columnLeft(c, width()),
                               m_headerHeight),
                         Qt::AlignCenter, names.at(c));
    }
    if (!tiles)
        return;
    // The blank cells before the 1st and after the last day are tiles too.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int row = 0; row < m_grid.rowCount(); ++row)
        for (int column = 0; column < 7; ++column)
            if (!m_grid.dateAt(row, column))
                painter.drawRoundedRect(cellRect(row, column), 5, 5);
}
