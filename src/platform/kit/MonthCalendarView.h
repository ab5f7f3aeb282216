#pragma once

#include "platform/kit/MonthGrid.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QWidget>

// A month on a calendar page: the weekday names ("日" first), blank cells before the 1st and one
// cell per day, four to six rows. Days can carry a coloured mark (a dot) and a short badge text;
// a tapped day becomes the selected one. Months are stepped by date arithmetic.
class MonthCalendarView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int weekdayRowHeight = 24;

    // Circles: the day's number in a circle, filled in the tint when selected, a dot as mark.
    // Tiles: white rounded cells one point apart on a clear ground, the number at the top left,
    // a picture as mark (else the badge text in a tinted disc) at the bottom right, a border in
    // the tint around the selected day, and the weekday names in black with Sunday and Saturday
    // in the tint.
    enum class CellStyle { Circles, Tiles };
    CellStyle cellStyle() const { return m_cellStyle; }
    void setCellStyle(CellStyle style);
    void setMarkImage(const QDate& date, const QImage& image);
    QImage markImageOn(const QDate& date) const { return m_markImages.value(date); }
    // A cell's frame in the view (blank cells included), row by row.
    QRect cellRect(int row, int column) const;

    explicit MonthCalendarView(QWidget* parent = nullptr);

    const MonthGrid& grid() const { return m_grid; }
    QDate month() const { return m_grid.firstDay(); }
    // Any day of the month to show.
    void setMonth(const QDate& day);
    void showNextMonth();
    void showPreviousMonth();

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);

    // The weekday names' row (weekdayRowHeight unless set).
    int headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(int height);
    // The view's height for the shown month.
    int fittingHeight() const;

    void setMark(const QDate& date, const QColor& color);
    void setBadge(const QDate& date, const QString& text);
    void clearMarks();
    QColor markOn(const QDate& date) const { return m_marks.value(date); }
    QString badgeOn(const QDate& date) const { return m_badges.value(date); }

    QDate selectedDate() const { return m_selected; }
    void setSelectedDate(const QDate& date);

    // The cell of a day of the shown month (named "day_<n>"), null for other days.
    QWidget* dayCell(int day) const;
    // The blank cells before the 1st.
    int blankCellCount() const { return m_grid.leadingBlanks(); }

signals:
    void daySelected(const QDate& date);
    void monthChanged(const QDate& firstDay);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class CalendarDayCell;
    void rebuild();
    void layoutCells();
    void dayTapped(const QDate& date);

    MonthGrid m_grid;
    int m_rowHeight = 44;
    int m_headerHeight = weekdayRowHeight;
    QDate m_selected;
    QHash<QDate, QColor> m_marks;
    QHash<QDate, QString> m_badges;
    QHash<QDate, QImage> m_markImages;
    CellStyle m_cellStyle = CellStyle::Circles;
    QList<QWidget*> m_cells;  // one per day of the shown month
};
