#include "platform/kit/TableView.h"

#include "platform/kit/Label.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/StyleTokens.h"
#include "platform/kit/TableViewCell.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr int kTitledHeaderHeight = 28;
constexpr int kGroupedGap = 20;
constexpr int kMinimumDeleteWidth = 74;
constexpr int kShortestGlideMs = 120;
constexpr int kLongestGlideMs = 300;
} // namespace

TableView::TableView(Style style, QWidget* parent) : ScrollView(parent), m_style(style)
{
    setObjectName(QStringLiteral("tableView"));
    setAttribute(Qt::WA_StyledBackground, true);
    setBackgroundColor(m_style == Style::Grouped ? QColor(0xef, 0xef, 0xf4) : QColor(Qt::white));
    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(longPressMilliseconds);
    connect(&m_longPressTimer, &QTimer::timeout, this, [this] { longPressTimedOut(); });
}

TableView::~TableView()
{
    for (const auto& pool : std::as_const(m_reusePool))
        qDeleteAll(pool);
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_delegate = delegate;
    setScrollDelegate(delegate);
}

int TableView::numberOfRows(int section) const
{
    return section >= 0 && section < m_sections.size() ? int(m_sections.at(section).rowOffsets.size()) - 1 : 0;
}

TableViewCell* TableView::cellForRow(const IndexPath& indexPath) const
{
    return m_visible.value(indexPath, nullptr);
}

QList<TableViewCell*> TableView::visibleCells() const
{
    return m_visible.values();
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    return m_visible.keys();
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        if (it.value() == cell)
            return it.key();
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPoint& point) const
{
    for (int s = 0; s < m_sections.size(); ++s) {
        const SectionLayout& section = m_sections.at(s);
        const int y = point.y() - section.rowsTop();
        if (y < 0 || y >= section.rowOffsets.last())
            continue;
        const auto it = std::upper_bound(section.rowOffsets.begin(), section.rowOffsets.end(), y);
        return IndexPath{s, int(it - section.rowOffsets.begin()) - 1};
    }
    return std::nullopt;
}

QRect TableView::rectForRow(const IndexPath& ip) const
{
    if (ip.row < 0 || ip.row >= numberOfRows(ip.section))
        return QRect();
    const SectionLayout& section = m_sections.at(ip.section);
    const int top = section.rowsTop() + section.rowOffsets.at(ip.row);
    return QRect(0, top, width(), section.rowOffsets.at(ip.row + 1) - section.rowOffsets.at(ip.row));
}

void TableView::scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated)
{
    // The rows down to a screen past this one take their heights, so that it stays where it lands.
    bool measuring = m_laidOut;
    while (measuring)
        measuring = measureRowsThrough(rectForRow(indexPath).bottom() + 1 + std::max(height(), ScreenProfile::height()));
    const QRect row = rectForRow(indexPath);
    if (row.isNull())
        return;
    switch (position) {
    case ScrollPosition::None:
        scrollRectToVisible(row, animated);
        break;
    case ScrollPosition::Top:
        setContentOffset(QPointF(0, row.top()), animated);
        break;
    case ScrollPosition::Middle:
        setContentOffset(QPointF(0, row.center().y() - height() / 2), animated);
        break;
    case ScrollPosition::Bottom:
        setContentOffset(QPointF(0, row.bottom() + 1 - height()), animated);
        break;
    }
}

int TableView::headerHeightFor(int section, bool hasView) const
{
    const int asked = m_delegate ? m_delegate->heightForHeader(const_cast<TableView*>(this), section) : -1;
    if (asked >= 0)
        return asked;
    if (hasView)
        return kTitledHeaderHeight;
    return m_style == Style::Grouped ? kGroupedGap : 0;
}

int TableView::askedRowHeight(const IndexPath& indexPath)
{
    const int h = m_delegate ? m_delegate->heightForRow(this, indexPath) : -1;
    return h < 0 ? m_rowHeight : h;
}

int TableView::measuredReach() const
{
    // A view not laid out yet has no height: the phone's screen stands in.
    const int screen = std::max(height(), ScreenProfile::height());
    return qRound(contentOffset().y()) + 2 * screen + m_slideReach;
}

bool TableView::measureRowsThrough(int reach)
{
    bool measured = false;
    int shift = 0;
    for (int s = 0; s < m_sections.size(); ++s) {
        SectionLayout& section = m_sections[s];
        section.top += shift;
        auto& offsets = section.rowOffsets;
        const int rows = int(offsets.size()) - 1;
        int r = section.measuredRows;
        int delta = 0;
        for (; r < rows && section.rowsTop() + offsets.at(r) + delta < reach; ++r) {
            const int estimated = offsets.at(r + 1) - offsets.at(r);
            offsets[r] += delta;
            delta += askedRowHeight({s, r}) - estimated;
            measured = true;
        }
        section.measuredRows = r;
        for (; r <= rows; ++r)
            offsets[r] += delta;
        shift += delta;
    }
    if (shift != 0) {
        setContentSize(QSize(contentSize().width(), contentSize().height() + shift));
        placeTableHeaderAndFooter();
        // Rows shorter than their estimates may leave a resting list past its end.
        if (shift < 0 && !isDragging() && !isDecelerating())
            setContentOffset(contentOffset());
    }
    return measured;
}

void TableView::computeLayout()
{
    const int reach = measuredReach();
    m_sections.clear();
    int y = m_tableHeader ? m_tableHeader->height() : 0;
    const int sections = m_dataSource ? m_dataSource->numberOfSections(this) : 0;
    m_sections.reserve(sections);
    for (int s = 0; s < sections; ++s) {
        SectionLayout section;
        section.top = y;
        const bool titled = !m_dataSource->titleForHeader(this, s).isEmpty();
        section.headerHeight = headerHeightFor(s, titled);
        section.footerHeight = m_delegate ? std::max(0, m_delegate->heightForFooter(this, s)) : 0;
        const int rows = std::max(0, m_dataSource->numberOfRows(this, s));
        section.rowOffsets.resize(rows + 1);
        int offset = 0;
        for (int r = 0; r < rows; ++r) {
            section.rowOffsets[r] = offset;
            const int estimated = section.measuredRows == r && section.rowsTop() + offset < reach
                                      ? -1
                                      : (m_delegate ? m_delegate->estimatedHeightForRow(this, {s, r}) : -1);
            if (estimated < 0) {
                offset += askedRowHeight({s, r});
                if (section.measuredRows == r)
                    ++section.measuredRows;
            } else {
                offset += estimated;
            }
        }
        section.rowOffsets[rows] = offset;
        y = section.bottom();
        m_sections.append(section);
    }
    if (m_tableFooter)
        y += m_tableFooter->height();
    m_laidOutWidth = width();
    setContentSize(QSize(width(), y));
}

void TableView::reloadData()
{
    finishRowSlide();
    hideDeleteConfirmation();
    const QList<TableViewCell*> cells = m_visible.values();
    m_visible.clear();
    for (TableViewCell* cell : cells)
        recycle(cell);
    for (const QPointer<QWidget>& view : std::as_const(m_visibleHeaders))
        delete view.data();
    for (const QPointer<QWidget>& view : std::as_const(m_visibleFooters))
        delete view.data();
    m_visibleHeaders.clear();
    m_visibleFooters.clear();
    m_selected.reset();
    computeLayout();
    m_laidOut = true;
    // Rows that shrank away leave the offset past the end; a drag or a bounce settles by itself.
    if (!isDragging() && !isDecelerating())
        setContentOffset(contentOffset());
    placeTableHeaderAndFooter();
    layoutVisible();
}

void TableView::insertRows(const QList<IndexPath>& indexPaths, bool animated)
{
    finishRowSlide();
    QList<IndexPath> sorted = indexPaths;
    std::sort(sorted.begin(), sorted.end());
    for (const IndexPath& inserted : std::as_const(sorted)) {
        QMap<IndexPath, TableViewCell*> moved;
        for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
            IndexPath ip = it.key();
            if (ip.section == inserted.section && ip.row >= inserted.row)
                ++ip.row;
            moved.insert(ip, it.value());
        }
        m_visible = moved;
        if (m_selected && m_selected->section == inserted.section && m_selected->row >= inserted.row)
            ++m_selected->row;
    }
    hideDeleteConfirmation();
    const QVector<SectionLayout> before = m_sections;
    const int heightBefore = contentSize().height();
    computeLayout();
    if (animated && isVisible()) {
        m_slideInserted = sorted;
        startRowSlide(before, heightBefore);
    }
    placeTableHeaderAndFooter();
    layoutVisible();
}

void TableView::deleteRows(const QList<IndexPath>& indexPaths, bool animated)
{
    finishRowSlide();
    animated = animated && isVisible();
    QList<IndexPath> sorted = indexPaths;
    std::sort(sorted.begin(), sorted.end());
    hideDeleteConfirmation();
    for (auto deleted = sorted.crbegin(); deleted != sorted.crend(); ++deleted) {
        if (TableViewCell* cell = m_visible.take(*deleted)) {
            if (animated) {
                cell->lower();
                fadeCell(cell, false);
                m_departing.append(cell);
            } else {
                recycle(cell);
            }
        }
        QMap<IndexPath, TableViewCell*> moved;
        for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
            IndexPath ip = it.key();
            if (ip.section == deleted->section && ip.row > deleted->row)
                --ip.row;
            moved.insert(ip, it.value());
        }
        m_visible = moved;
        if (m_selected == *deleted)
            m_selected.reset();
        else if (m_selected && m_selected->section == deleted->section && m_selected->row > deleted->row)
            --m_selected->row;
    }
    const QVector<SectionLayout> before = m_sections;
    const int heightBefore = contentSize().height();
    computeLayout();
    if (animated) {
        m_slideDeleted = sorted;
        startRowSlide(before, heightBefore);
    }
    if (!isDragging() && !isDecelerating())
        setContentOffset(contentOffset());
    placeTableHeaderAndFooter();
    layoutVisible();
}

void TableView::startRowSlide(const QVector<SectionLayout>& before, int contentHeightBefore)
{
    m_slideFrom = before;
    m_slideReach = std::min(std::abs(contentSize().height() - contentHeightBefore), std::max(height(), 1));
    if (!m_rowSlide) {
        m_rowSlide = new QVariantAnimation(this);
        m_rowSlide->setStartValue(0.0);
        m_rowSlide->setEndValue(1.0);
        m_rowSlide->setDuration(rowAnimationMilliseconds);
        m_rowSlide->setEasingCurve(QEasingCurve::InOutQuad);
        connect(m_rowSlide, &QVariantAnimation::valueChanged, this, [this] { layoutVisible(); });
        connect(m_rowSlide, &QVariantAnimation::finished, this, [this] { finishRowSlide(); });
    }
    m_rowSlide->start();
}

void TableView::finishRowSlide()
{
    if (!m_rowSlide || (m_rowSlide->state() == QAbstractAnimation::Stopped && m_departing.isEmpty()
                        && m_slideFrom.isEmpty()))
        return;
    m_rowSlide->stop();
    m_slideFrom.clear();
    m_slideInserted.clear();
    m_slideDeleted.clear();
    m_slideReach = 0;
    const QList<QPointer<TableViewCell>> departing = std::exchange(m_departing, {});
    for (const QPointer<TableViewCell>& cell : departing)
        if (cell)
            recycle(cell);
    for (TableViewCell* cell : std::as_const(m_visible))
        cell->setGraphicsEffect(nullptr);
    layoutVisible();
}

// Where a row stood before the rows were inserted or deleted; none for an inserted row.
std::optional<int> TableView::slideStartTop(const IndexPath& ip) const
{
    if (ip.section >= m_slideFrom.size() || std::binary_search(m_slideInserted.cbegin(), m_slideInserted.cend(), ip))
        return std::nullopt;
    int row = ip.row;
    for (const IndexPath& inserted : m_slideInserted)
        if (inserted.section == ip.section && inserted.row < ip.row)
            --row;
    for (const IndexPath& deleted : m_slideDeleted)
        if (deleted.section == ip.section && deleted.row <= row)
            ++row;
    const SectionLayout& section = m_slideFrom.at(ip.section);
    if (row < 0 || row >= section.rowOffsets.size() - 1)
        return std::nullopt;
    return section.rowsTop() + section.rowOffsets.at(row);
}

void TableView::fadeCell(TableViewCell* cell, bool in)
{
    auto* effect = new QGraphicsOpacityEffect(cell);
    effect->setOpacity(in ? 0 : 1);
    cell->setGraphicsEffect(effect);
    auto* fade = new QVariantAnimation(effect);
    fade->setStartValue(in ? 0.0 : 1.0);
    fade->setEndValue(in ? 1.0 : 0.0);
    fade->setDuration(rowAnimationMilliseconds);
    connect(fade, &QVariantAnimation::valueChanged, effect,
            [effect](const QVariant& opacity) { effect->setOpacity(opacity.toReal()); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void TableView::reloadRows(const QList<IndexPath>& indexPaths)
{
    for (const IndexPath& ip : indexPaths) {
        if (TableViewCell* cell = m_visible.take(ip)) {
            if (m_swipeOpen && ip == m_swipeRow)
                hideDeleteConfirmation();
            recycle(cell);
        }
    }
    computeLayout();
    layoutVisible();
}

TableViewCell* TableView::dequeueReusableCell(const QString& identifier)
{
    auto it = m_reusePool.find(identifier);
    if (it == m_reusePool.end() || it->isEmpty())
        return nullptr;
    TableViewCell* cell = it->takeLast();
    cell->prepareForReuse();
    return cell;
}

void TableView::recycle(TableViewCell* cell)
{
    // A row edited while it scrolls away gives up the focus: hidden with it, the focus would pass
    // down the chain to a field in another row, which would begin editing unasked (and a screen
    // that scrolls the edited row into view would jump there).
    if (QWidget* focused = QApplication::focusWidget(); focused && cell->isAncestorOf(focused))
        focused->clearFocus();
    cell->hide();
    cell->setSelected(false);
    cell->setHighlighted(false);
    cell->setGraphicsEffect(nullptr);
    if (cell->reuseIdentifier().isEmpty()) {
        cell->deleteLater();
        return;
    }
    m_reusePool[cell->reuseIdentifier()].append(cell);
}

TableViewCell* TableView::buildCell(const IndexPath& ip)
{
    TableViewCell* cell = m_dataSource->cellForRow(this, ip);
    if (!cell)
        cell = new TableViewCell;
    if (cell->parentWidget() != contentView())
        cell->setParent(contentView());
    if (cell->objectName().isEmpty() || cell->m_autoNamed) {
        cell->setObjectName(QStringLiteral("cell_%1_%2").arg(ip.section).arg(ip.row));
        cell->m_autoNamed = true;
    }
    if (cell->m_table != this) {
        cell->m_table = this;
        connect(cell, &TableViewCell::tapped, this, [this, cell] { cellTapped(cell); });
    }
    cell->m_indexPath = ip;
    cell->m_separatorHidden = m_separatorsHidden;
    applySelection(cell);
    return cell;
}

QWidget* TableView::buildHeader(int section)
{
    QWidget* header = m_delegate ? m_delegate->viewForHeader(this, section) : nullptr;
    if (!header) {
        const QString title = m_dataSource->titleForHeader(this, section);
        if (title.isEmpty())
            return nullptr;
        auto* label = new Label(QStringLiteral("  ") + title);
        label->setObjectName(QStringLiteral("sectionHeader_%1").arg(section));
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, StyleTokens::sectionHeaderTextColor());
        palette.setColor(QPalette::Window, StyleTokens::groupedBackgroundColor());
        label->setPalette(palette);
        header = label;
    }
    header->setParent(contentView());
    return header;
}

void TableView::layoutVisible()
{
    if (!m_laidOut || !m_dataSource)
        return;
    measureRowsThrough(measuredReach());
    // While rows slide, those sliding in from beyond the view or out past it are shown too. A
    // table inside a scrolling page keeps rows a page's height either side of what it shows.
    const QRect shown = shownByEnclosingScrollers();
    const int around = shown.height() < height() ? shown.height() : 0;
    const int top = qRound(contentOffset().y()) + shown.top() - around - m_slideReach;
    const int bottom = qRound(contentOffset().y()) + shown.bottom() + 1 + around + m_slideReach;
    const int w = width();
    const int viewTop = contentViewTop();
    const qreal slid = m_rowSlide && m_rowSlide->state() == QAbstractAnimation::Running
                           ? m_rowSlide->currentValue().toReal()
                           : 1.0;

    // Which rows, headers and footers meet the visible band.
    QList<IndexPath> wanted;
    QList<int> headers;
    QList<int> footers;
    const std::optional<int> pinned = pinnedHeaderSection();
    for (int s = 0; s < m_sections.size(); ++s) {
        const SectionLayout& section = m_sections.at(s);
        if (section.bottom() <= top || section.top >= bottom)
            continue;
        if (section.headerHeight > 0 && ((section.top < bottom && section.rowsTop() > top) || pinned == s))
            headers << s;
        const int rowsEnd = section.rowsTop() + section.rowOffsets.last();
        if (section.footerHeight > 0 && rowsEnd < bottom && rowsEnd + section.footerHeight > top)
            footers << s;
        const auto& offsets = section.rowOffsets;
        const int from = std::max(0, int(std::upper_bound(offsets.begin(), offsets.end(), top - section.rowsTop())
                                         - offsets.begin()) - 1);
        for (int r = from; r < offsets.size() - 1; ++r) {
            const int rowTop = section.rowsTop() + offsets.at(r);
            if (rowTop >= bottom)
                break;
            if (rowTop + offsets.at(r + 1) - offsets.at(r) > top)
                wanted << IndexPath{s, r};
        }
    }

    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!std::binary_search(wanted.cbegin(), wanted.cend(), it.key())) {
            if (m_swipeOpen && it.key() == m_swipeRow)
                hideDeleteConfirmation();
            recycle(it.value());
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (const IndexPath& ip : std::as_const(wanted)) {
        TableViewCell* cell = m_visible.value(ip, nullptr);
        const bool configured = !cell;
        if (configured) {
            cell = buildCell(ip);
            m_visible.insert(ip, cell);
        }
        const QRect row = rectForRow(ip);
        int y = row.top();
        if (!m_slideFrom.isEmpty()) {
            if (const std::optional<int> from = slideStartTop(ip))
                y = qRound(*from + (y - *from) * slid);
            else if (configured)
                fadeCell(cell, true);
        }
        const int shift = m_swipeOpen || m_swipeShift ? (ip == m_swipeRow ? m_swipeShift : 0) : 0;
        cell->setGeometry(shift, y - viewTop, w, row.height());
        // A reused cell's row may differ in what it shows (a picture, a detail), at the same size.
        if (configured)
            cell->layoutSubviews();
        cell->show();
    }

    const auto placeSectionViews = [&](QMap<int, QPointer<QWidget>>& shown, const QList<int>& want, bool isHeader) {
        for (auto it = shown.begin(); it != shown.end();) {
            if (!want.contains(it.key())) {
                delete it.value().data();
                it = shown.erase(it);
            } else {
                ++it;
            }
        }
        for (int s : want) {
            const SectionLayout& section = m_sections.at(s);
            if (!shown.contains(s)) {
                QWidget* view = isHeader ? buildHeader(s) : (m_delegate ? m_delegate->viewForFooter(this, s) : nullptr);
                if (view && !isHeader)
                    view->setParent(contentView());
                shown.insert(s, view);
            }
            if (QWidget* view = shown.value(s)) {
                int y = isHeader ? section.top : section.rowsTop() + section.rowOffsets.last();
                if (isHeader && pinned == s)
                    y = pinnedHeaderTop(s);
                view->setGeometry(0, y - viewTop, w, isHeader ? section.headerHeight : section.footerHeight);
                view->show();
                // Rows slide under a header that stays put.
                if (isHeader && pinned == s)
                    view->raise();
            }
        }
    };
    placeSectionViews(m_visibleHeaders, headers, true);
    placeSectionViews(m_visibleFooters, footers, false);
    if (m_deleteButton && m_deleteButton->isVisible()) {
        m_deleteButton->move(m_deleteButton->x(), rectForRow(m_swipeRow).top() - viewTop);
        if (TableViewCell* swiped = m_visible.value(m_swipeRow, nullptr))
            m_deleteButton->stackUnder(swiped);
    }
}

// In a plain table the header of the section at the top edge stays there while its rows scroll
// under it, until the section's end pushes it up and off.
std::optional<int> TableView::pinnedHeaderSection() const
{
    if (m_style != Style::Plain)
        return std::nullopt;
    const int top = qRound(contentOffset().y());
    for (int s = 0; s < m_sections.size(); ++s) {
        const SectionLayout& section = m_sections.at(s);
        if (section.top < top && top < section.bottom())
            return section.headerHeight > 0 ? std::optional(s) : std::nullopt;
    }
    return std::nullopt;
}

// The row a finger at a point of the view is on: none where a header that stays at the top covers it.
std::optional<IndexPath> TableView::rowUnderFinger(const QPoint& point) const
{
    const QPoint contentPoint = point + contentOffset().toPoint();
    if (const std::optional<int> pinned = pinnedHeaderSection()) {
        const int top = pinnedHeaderTop(*pinned);
        if (contentPoint.y() >= top && contentPoint.y() < top + m_sections.at(*pinned).headerHeight)
            return std::nullopt;
    }
    return indexPathForRowAtPoint(contentPoint);
}

int TableView::pinnedHeaderTop(int section) const
{
    const SectionLayout& layout = m_sections.at(section);
    return std::min(qRound(contentOffset().y()), layout.bottom() - layout.headerHeight);
}

void TableView::placeTableHeaderAndFooter()
{
    const int w = width();
    if (m_tableHeader) {
        m_tableHeader->setParent(contentView());
        m_tableHeader->setGeometry(0, -contentViewTop(), w, m_tableHeader->height());
        m_tableHeader->show();
    }
    if (m_tableFooter) {
        m_tableFooter->setParent(contentView());
        m_tableFooter->setGeometry(0, contentSize().height() - m_tableFooter->height() - contentViewTop(), w,
                                   m_tableFooter->height());
        m_tableFooter->show();
    }
}

QRect TableView::shownByEnclosingScrollers()
{
    QRect shown = rect();
    if (isScrollEnabled())
        return shown;
    for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        auto* scroller = qobject_cast<ScrollView*>(above);
        if (!scroller)
            continue;
        connect(scroller, &ScrollView::contentOffsetChanged, this, &TableView::layoutVisible, Qt::UniqueConnection);
        shown &= QRect(mapFrom(scroller, QPoint(0, 0)), scroller->size());
    }
    return shown.isValid() ? shown : QRect(0, 0, width(), 0);
}

void TableView::moveEvent(QMoveEvent* event)
{
    ScrollView::moveEvent(event);
    if (m_laidOut && !isScrollEnabled())
        layoutVisible();
}

void TableView::contentOffsetDidChange()
{
    if (isDragging() && m_swipeOpen)
        hideDeleteConfirmation(true);
    layoutVisible();
}

void TableView::showEvent(QShowEvent* event)
{
    ScrollView::showEvent(event);
    // Like the phone, a table shown before anyone asked for its data loads it then.
    if (!m_laidOut && m_dataSource)
        reloadData();
}

void TableView::resizeEvent(QResizeEvent* event)
{
    ScrollView::resizeEvent(event);
    if (!m_laidOut)
        return;
    // Rows keep their heights in a taller or shorter view, which only shows another band of them.
    if (width() != m_laidOutWidth)
        computeLayout();
    placeTableHeaderAndFooter();
    layoutVisible();
}

void TableView::applySelection(TableViewCell* cell)
{
    cell->setSelected(m_selected && *m_selected == cell->m_indexPath);
}

void TableView::cellTapped(TableViewCell* cell)
{
    if (m_swipeOpen) {
        // The first tap after a swipe only puts the row back.
        hideDeleteConfirmation(true);
        return;
    }
    const auto ip = indexPathForCell(cell);
    if (!ip || !cell->isSelectable())
        return;
    const QPointer<TableView> alive(this);
    m_tappedRow = ip;
    selectRow(*ip);
    // The delegate may have moved the rows or closed the screen.
    if (!alive)
        return;
    m_tappedRow.reset();
    if (m_clearsSelectionAfterTap && m_selected == *ip)
        deselectRow(*ip, true);
}

void TableView::selectRow(const IndexPath& ip)
{
    if (ip.row < 0 || ip.row >= numberOfRows(ip.section))
        return;
    m_selected = ip;
    for (TableViewCell* cell : std::as_const(m_visible))
        applySelection(cell);
    if (m_delegate)
        m_delegate->didSelectRow(this, ip);
}

void TableView::deselectRow(const IndexPath& ip, bool animated)
{
    if (m_selected != ip)
        return;
    m_selected.reset();
    // A row the delegate puts back while it hears of the tap still shows the tap, fading.
    animated = animated || m_tappedRow == ip;
    if (TableViewCell* cell = cellForRow(ip))
        animated && cell->isVisible() ? cell->fadeOutSelection() : cell->setSelected(false);
}

bool TableView::deleteRow(const IndexPath& ip)
{
    if (ip.row < 0 || ip.row >= numberOfRows(ip.section) || !m_dataSource || !m_dataSource->canEditRow(this, ip))
        return false;
    hideDeleteConfirmation();
    m_dataSource->commitDelete(this, ip);
    return true;
}

void TableView::setTableHeaderView(QWidget* view)
{
    if (m_tableHeader && m_tableHeader != view)
        m_tableHeader->deleteLater();
    m_tableHeader = view;
    if (m_laidOut) {
        computeLayout();
        layoutVisible();
    }
    placeTableHeaderAndFooter();
}

void TableView::setTableFooterView(QWidget* view)
{
    if (m_tableFooter && m_tableFooter != view)
        m_tableFooter->deleteLater();
    m_tableFooter = view;
    if (m_laidOut) {
        computeLayout();
        layoutVisible();
    }
    placeTableHeaderAndFooter();
}

// Swipe to delete.

bool TableView::takesCustomDrag(Axis axis, const QPoint& point) const
{
    if (axis != Axis::Horizontal || !m_dataSource)
        return false;
    const auto ip = rowUnderFinger(point);
    return ip && m_dataSource->canEditRow(const_cast<TableView*>(this), *ip);
}

void TableView::customDragBegan(const QPoint& point, qint64 time)
{
    const auto ip = rowUnderFinger(point);
    if (!ip)
        return;
    if (m_swipeGlide)
        m_swipeGlide->stop();
    if ((m_swipeOpen || m_swipeShift != 0) && *ip != m_swipeRow)
        hideDeleteConfirmation();
    m_swipeRow = *ip;
    if (!m_deleteButton) {
        m_deleteButton = new QPushButton(contentView());
        m_deleteButton->setObjectName(QStringLiteral("deleteConfirmationButton"));
        // Flat: the red comes from the filled background, the desktop bevel never shows.
        m_deleteButton->setFlat(true);
        m_deleteButton->setAutoFillBackground(true);
        m_deleteButton->setFont(StyleTokens::font(StyleTokens::Text::Subhead));
        QPalette palette = m_deleteButton->palette();
        palette.setColor(QPalette::Button, StyleTokens::destructiveColor());
        palette.setColor(QPalette::ButtonText, Qt::white);
        m_deleteButton->setPalette(palette);
        connect(m_deleteButton, &QPushButton::clicked, this, [this] {
            const IndexPath row = m_swipeRow;
            hideDeleteConfirmation();
            deleteRow(row);
        });
    }
    QString title = m_delegate ? m_delegate->titleForDeleteConfirmationButton(this, m_swipeRow) : QString();
    if (title.isEmpty())
        title = QStringLiteral("删除");
    m_deleteButton->setText(title);
    const QRect row = rectForRow(m_swipeRow);
    const int buttonWidth = std::max(kMinimumDeleteWidth, m_deleteButton->fontMetrics().horizontalAdvance(title) + 30);
    m_deleteButton->setGeometry(width() - buttonWidth, row.top() - contentViewTop(), buttonWidth, row.height());
    m_deleteButton->show();
    if (TableViewCell* cell = cellForRow(m_swipeRow))
        cell->raise();
    m_swipeStartShift = m_swipeShift;
    m_swipeStartX = point.x();
    m_swipeVelocity.reset();
    m_swipeVelocity.addSample(point, time);
}

void TableView::customDragMoved(const QPoint& point, qint64 time)
{
    if (!m_deleteButton || !m_deleteButton->isVisible())
        return;
    m_swipeVelocity.addSample(point, time);
    setSwipeShift(std::clamp(m_swipeStartShift + point.x() - m_swipeStartX, -m_deleteButton->width(), 0));
}

void TableView::customDragEnded(const QPoint& point, qint64 time)
{
    if (!m_deleteButton || !m_deleteButton->isVisible())
        return;
    customDragMoved(point, time);
    // Points per second to the right over the swipe's last moments; 0 for a finger held still.
    const qreal speed = m_swipeVelocity.velocity().x();
    const int open = -m_deleteButton->width();
    bool opens = m_swipeShift <= open / 2;
    if (std::abs(speed) >= swipeFlickSpeed)
        opens = speed < 0;
    m_swipeOpen = opens;
    glideSwipeTo(opens ? open : 0, speed);
}

void TableView::glideSwipeTo(int shift, qreal speed)
{
    if (!m_swipeGlide) {
        m_swipeGlide = new QVariantAnimation(this);
        m_swipeGlide->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_swipeGlide, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { setSwipeShift(value.toInt()); });
        connect(m_swipeGlide, &QVariantAnimation::finished, this, [this] {
            if (!m_swipeOpen && m_swipeShift == 0 && m_deleteButton)
                m_deleteButton->hide();
        });
    }
    m_swipeGlide->stop();
    const int distance = std::abs(shift - m_swipeShift);
    if (distance == 0) {
        setSwipeShift(shift);
        if (shift == 0 && m_deleteButton)
            m_deleteButton->hide();
        return;
    }
    // A fast finger carries the row on at its speed; a slow one lets it glide at its own pace.
    const qreal pace = std::max(std::abs(speed), qreal(swipeFlickSpeed)) / 1000.0;
    m_swipeGlide->setDuration(std::clamp(int(distance / pace), kShortestGlideMs, kLongestGlideMs));
    m_swipeGlide->setStartValue(m_swipeShift);
    m_swipeGlide->setEndValue(shift);
    m_swipeGlide->start();
}

void TableView::setSwipeShift(int shift)
{
    m_swipeShift = shift;
    if (TableViewCell* cell = cellForRow(m_swipeRow))
        cell->move(shift, cell->y());
}

void TableView::hideDeleteConfirmation(bool animated)
{
    m_swipeOpen = false;
    if (animated && isVisible() && m_swipeShift != 0) {
        glideSwipeTo(0, 0);
        return;
    }
    if (m_swipeGlide)
        m_swipeGlide->stop();
    if (m_swipeShift != 0)
        setSwipeShift(0);
    if (m_deleteButton)
        m_deleteButton->hide();
}

// Long press.

void TableView::pressBegan(const QPoint& point)
{
    m_longPressFired = false;
    m_pressedRow = rowUnderFinger(point);
    if (m_pressedRow && m_delegate)
        m_longPressTimer.start();
}

void TableView::pressEnded()
{
    m_longPressTimer.stop();
}

void TableView::longPressTimedOut()
{
    if (!m_pressedRow || !m_delegate)
        return;
    m_longPressFired = true;
    m_delegate->didLongPressRow(this, *m_pressedRow);
}
