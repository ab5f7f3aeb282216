#include "platform/kit/TableView.h"

#include "platform/kit/TableViewCell.h"

#include <QLabel>
#include <QScrollBar>

TableView::TableView(Style style, QWidget* parent)
    : QScrollArea(parent), m_style(style), m_container(new QWidget)
{
    setObjectName(QStringLiteral("tableView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(m_container);
    setWidgetResizable(false);
    if (m_style == Style::Grouped)
        m_container->setStyleSheet(QStringLiteral("background: #efeff4;"));
}

int TableView::numberOfRows(int section) const
{
    return section >= 0 && section < m_rows.size() ? int(m_rows.at(section).size()) : 0;
}

TableViewCell* TableView::cellForRow(const IndexPath& ip) const
{
    if (ip.section < 0 || ip.section >= m_rows.size() || ip.row < 0 || ip.row >= m_rows.at(ip.section).size())
        return nullptr;
    return m_rows.at(ip.section).at(ip.row);
}

QList<TableViewCell*> TableView::visibleCells() const
{
    QList<TableViewCell*> cells;
    for (const auto& section : m_rows)
        cells += section;
    return cells;
}

void TableView::reloadData()
{
    for (const auto& section : m_rows)
        for (TableViewCell* cell : section)
            cell->deleteLater();
    qDeleteAll(m_sectionHeaders);
    qDeleteAll(m_sectionFooters);
    m_rows.clear();
    m_sectionHeaders.clear();
    m_sectionFooters.clear();
    if (!m_dataSource) {
        layoutContents();
        return;
    }
    const int sections = m_dataSource->numberOfSections(this);
    for (int s = 0; s < sections; ++s) {
        QWidget* header = m_delegate ? m_delegate->viewForHeader(this, s) : nullptr;
        const QString title = m_dataSource->titleForHeader(this, s);
        if (!header && !title.isEmpty()) {
            auto* label = new QLabel(QStringLiteral("  ") + title);
            label->setStyleSheet(QStringLiteral("color: #6d6d72; background: #efeff4;"));
            header = label;
        }
        if (header)
            header->setParent(m_container);
        m_sectionHeaders.append(header);
        QWidget* footer = m_delegate ? m_delegate->viewForFooter(this, s) : nullptr;
        if (footer)
            footer->setParent(m_container);
        m_sectionFooters.append(footer);

        QList<TableViewCell*> cells;
        const int rows = m_dataSource->numberOfRows(this, s);
        for (int r = 0; r < rows; ++r) {
            const IndexPath ip{s, r};
            TableViewCell* cell = m_dataSource->cellForRow(this, ip);
            if (!cell)
                cell = new TableViewCell;
            cell->setParent(m_container);
            cell->m_indexPath = ip;
            cell->setObjectName(cell->objectName().isEmpty() ? QStringLiteral("cell_%1_%2").arg(s).arg(r)
                                                             : cell->objectName());
            connect(cell, &TableViewCell::tapped, this, [this, cell] {
                if (cell->isSelectable())
                    selectRow(cell->indexPath());
            });
            cell->show();
            cells.append(cell);
        }
        m_rows.append(cells);
    }
    layoutContents();
}

void TableView::layoutContents()
{
    const int w = viewport()->width();
    int y = 0;
    if (m_header) {
        m_header->setParent(m_container);
        m_header->setGeometry(0, 0, w, m_header->height());
        m_header->show();
        y += m_header->height();
    }
    for (int s = 0; s < m_rows.size(); ++s) {
        int headerHeight = m_delegate ? m_delegate->heightForHeader(this, s) : -1;
        QWidget* header = m_sectionHeaders.value(s);
        if (headerHeight < 0)
            headerHeight = header ? 28 : (m_style == Style::Grouped ? 20 : 0);
        if (header) {
            header->setGeometry(0, y, w, headerHeight);
            header->show();
        }
        y += headerHeight;
        for (TableViewCell* cell : m_rows.at(s)) {
            int h = m_delegate ? m_delegate->heightForRow(this, cell->indexPath()) : -1;
            if (h < 0)
                h = m_rowHeight;
            cell->setGeometry(0, y, w, h);
            y += h;
        }
        const int footerHeight = m_delegate ? m_delegate->heightForFooter(this, s) : 0;
        if (QWidget* footer = m_sectionFooters.value(s)) {
            footer->setGeometry(0, y, w, footerHeight);
            footer->show();
        }
        y += footerHeight;
    }
    if (m_footer) {
        m_footer->setParent(m_container);
        m_footer->setGeometry(0, y, w, m_footer->height());
        m_footer->show();
        y += m_footer->height();
    }
    m_container->resize(w, y);
}

void TableView::selectRow(const IndexPath& ip)
{
    if (cellForRow(ip) && m_delegate)
        m_delegate->didSelectRow(this, ip);
}

bool TableView::deleteRow(const IndexPath& ip)
{
    if (!cellForRow(ip) || !m_dataSource || !m_dataSource->canEditRow(this, ip))
        return false;
    m_dataSource->commitDelete(this, ip);
    return true;
}

void TableView::setTableHeaderView(QWidget* view)
{
    if (m_header && m_header != view)
        m_header->deleteLater();
    m_header = view;
    layoutContents();
}

void TableView::setTableFooterView(QWidget* view)
{
    if (m_footer && m_footer != view)
        m_footer->deleteLater();
    m_footer = view;
    layoutContents();
}

void TableView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    layoutContents();
}
