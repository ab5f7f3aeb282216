#include "platform/kit/PickerView.h"

#include "platform/kit/StyleTokens.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScroller>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
const QColor kChosenText(0, 0, 0);
const QColor kOtherText(160, 160, 165);
} // namespace

PickerColumn::PickerColumn(PickerView* picker, int component)
    : ScrollView(picker), m_picker(picker), m_component(component)
{
    setObjectName(QStringLiteral("pickerColumn_%1").arg(component));
    // The column draws its rows itself; an empty content view would only cover them.
    contentView()->hide();
    // A wheel shows where it is by its rows; no bar beside them.
    setShowsVerticalScrollIndicator(false);
    // Queued: a drag released right on a row stops the scroller while the drag is still being
    // ended, and that rest must count too.
    connect(
        scroller(), &QScroller::stateChanged, this,
        [this] {
            if (scroller()->state() == QScroller::Inactive && !isDragging())
                cameToRest();
        },
        Qt::QueuedConnection);
}

int PickerColumn::bandTop() const
{
    return (height() - m_picker->rowHeightPoints()) / 2;
}

// Row r rests in the band at offset r * rowHeight; the content has room for the last row to reach
// the band and the first to stay in it.
qreal PickerColumn::offsetForRow(int row) const
{
    return row * m_picker->rowHeightPoints();
}

int PickerColumn::rowAtOffset() const
{
    if (m_rows == 0)
        return 0;
    const int row = int(std::lround(contentOffset().y() / m_picker->rowHeightPoints()));
    return std::clamp(row, 0, m_rows - 1);
}

void PickerColumn::reload()
{
    m_rows = m_picker->numberOfRows(m_component);
    setContentSize(QSize(width(), std::max(0, m_rows - 1) * m_picker->rowHeightPoints() + height()));
    // Every row is a resting place.
    scroller()->setSnapPositionsY(0, m_picker->rowHeightPoints());
    m_selected = std::clamp(m_selected, 0, std::max(0, m_rows - 1));
    setContentOffset(QPointF(0, offsetForRow(m_selected)));
    update();
}

void PickerColumn::selectRow(int row, bool animated)
{
    if (m_rows == 0)
        return;
    m_selected = std::clamp(row, 0, m_rows - 1);
    setContentOffset(QPointF(0, offsetForRow(m_selected)), animated);
}

void PickerColumn::cameToRest()
{
    m_wheelTarget = -1;
    const int row = rowAtOffset();
    if (!qFuzzyCompare(contentOffset().y() + 1, offsetForRow(row) + 1))
        setContentOffset(QPointF(0, offsetForRow(row)));
    if (row == m_selected)
        return;
    m_selected = row;
    m_picker->columnCameToRest(m_component, row);
}

void PickerColumn::contentOffsetDidChange()
{
    update();
}

void PickerColumn::resizeEvent(QResizeEvent* event)
{
    ScrollView::resizeEvent(event);
    reload();
}

void PickerColumn::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap on a row above or below the band turns the column to it.
    const qreal y = event->position().y() - bandTop() + contentOffset().y();
    const int row = int(std::floor(y / m_picker->rowHeightPoints()));
    if (m_rows > 0)
        setContentOffset(QPointF(0, offsetForRow(std::clamp(row, 0, m_rows - 1))), true);
    event->accept();
}

void PickerColumn::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (m_rows == 0)
        return;
    // A wheel's notch is a row. Small trackpad moves add up; every row's height of them turns the
    // column one row on from the row it is already turning to.
    m_wheelDistance += wheelDistance(*event, m_picker->rowHeightPoints()).y();
    const int steps = int(m_wheelDistance / m_picker->rowHeightPoints());
    if (steps == 0)
        return;
    m_wheelDistance -= steps * m_picker->rowHeightPoints();
    const bool turning = m_wheelTarget >= 0 && scroller()->state() == QScroller::Scrolling;
    const int from = turning ? m_wheelTarget : rowAtOffset();
    m_wheelTarget = std::clamp(from - steps, 0, m_rows - 1);
    setContentOffset(QPointF(0, offsetForRow(m_wheelTarget)), true);
}

void PickerColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int h = m_picker->rowHeightPoints();
    const int offset = qRound(contentOffset().y());
    const int top = bandTop();
    const int first = std::max(0, (offset - top) / h - 1);
    const int chosen = rowAtOffset();
    const QFont chosenFont = StyleTokens::font(StyleTokens::Text::PickerChosen);
    const QFont otherFont = StyleTokens::font(StyleTokens::Text::Body);
    for (int row = first; row < m_rows; ++row) {
        const int y = top + row * h - offset;
        if (y > height())
            break;
        painter.setFont(row == chosen ? chosenFont : otherFont);
        const QColor own = m_picker->colorForRow(row, m_component);
        painter.setPen(own.isValid() ? own : (row == chosen ? kChosenText : kOtherText));
        const QRect rowRect(0, y, width(), h);
        painter.drawText(rowRect, Qt::AlignCenter, m_picker->titleForRow(row, m_component));
        const QImage picture = m_picker->imageForRow(row, m_component);
        if (!picture.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(PickerView::imageRectForRow(rowRect), picture);
        }
    }
    painter.setPen(QPen(StyleTokens::hairlineColor(), StyleTokens::hairlineWidth()));
    painter.drawLine(0, bandTop(), width(), bandTop());
    painter.drawLine(0, bandTop() + h, width(), bandTop() + h);
}

PickerView::PickerView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pickerView"));
    // A white wheel whatever the window behind it; the palette, not a style sheet, so a screen's
    // own palette or style may still restyle it.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    resize(320, 216);
}

int PickerView::numberOfRows(int component) const
{
    return m_dataSource ? std::max(0, m_dataSource->numberOfRows(const_cast<PickerView*>(this), component)) : 0;
}

QString PickerView::titleForRow(int row, int component)
{
    return m_delegate ? m_delegate->titleForRow(this, row, component) : QString();
}

QColor PickerView::colorForRow(int row, int component)
{
    return m_delegate ? m_delegate->colorForRow(this, row, component) : QColor();
}

QImage PickerView::imageForRow(int row, int component)
{
    return m_delegate ? m_delegate->imageForRow(this, row, component) : QImage();
}

QRect PickerView::imageRectForRow(const QRect& rowRect)
{
    constexpr int side = 22;
    return QRect(rowRect.x() + rowRect.width() * 200 / 320, rowRect.y() + (rowRect.height() - side) / 2, side, side);
}

void PickerView::reloadAllComponents()
{
    const int count = m_dataSource ? m_dataSource->numberOfComponents(this) : 0;
    while (m_columns.size() > count)
        delete m_columns.takeLast();
    while (m_columns.size() < count) {
        auto* column = new PickerColumn(this, int(m_columns.size()));
        column->show();
        m_columns.append(column);
    }
    layoutColumns();
    for (PickerColumn* column : std::as_const(m_columns))
        column->reload();
}

void PickerView::reloadComponent(int component)
{
    if (PickerColumn* c = column(component))
        c->reload();
}

int PickerView::selectedRow(int component) const
{
    const PickerColumn* c = column(component);
    return c ? c->selectedRow() : -1;
}

void PickerView::selectRow(int row, int component, bool animated)
{
    if (PickerColumn* c = column(component))
        c->selectRow(row, animated);
}

void PickerView::setRowHeight(int height)
{
    m_rowHeight = std::max(1, height);
    for (PickerColumn* column : std::as_const(m_columns))
        column->reload();
}

void PickerView::columnCameToRest(int component, int row)
{
    if (m_delegate)
        m_delegate->didSelectRow(this, row, component);
}

void PickerView::layoutColumns()
{
    if (m_columns.isEmpty())
        return;
    QList<int> widths;
    int fixed = 0;
    int flexible = 0;
    for (int c = 0; c < m_columns.size(); ++c) {
        const int w = m_delegate ? m_delegate->widthForComponent(this, c) : -1;
        widths << w;
        w < 0 ? ++flexible : fixed += w;
    }
    const int share = flexible ? std::max(0, width() - fixed) / flexible : 0;
    // Columns of fixed widths narrower than the picker stand in its middle.
    int x = flexible ? 0 : std::max(0, width() - fixed) / 2;
    for (int c = 0; c < m_columns.size(); ++c) {
        const int w = widths.at(c) < 0 ? share : widths.at(c);
        m_columns.at(c)->setGeometry(x, 0, w, height());
        x += w;
    }
}

void PickerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutColumns();
}
