#include "diet/submissions/SubmissionListSection.h"

#include "diet/submissions/SubmissionFormRows.h"
#include "platform/kit/Button.h"
#include "platform/kit/TableViewCell.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ThemeColor.h"

#include <QLabel>

SubmissionListSection::SubmissionListSection(QWidget* row, const QString& reuseIdentifier, DetailText detail)
    : QObject(row), m_row(row), m_reuseIdentifier(reuseIdentifier), m_detail(std::move(detail))
{
}

void SubmissionListSection::setItems(const QVariantList& items)
{
    m_items = items;
    m_expanded = false;
    rebuild();
}

void SubmissionListSection::toggle()
{
    if (!shape().hasToggle())
        return;
    m_expanded = !m_expanded;
    rebuild();
}

void SubmissionListSection::rebuild()
{
    const SubmissionListShape now = shape();
    if (!now.hasTable()) {
        delete m_table;
        delete m_toggle;
    } else {
        if (!m_table) {
            m_table = new TableView(TableView::Style::Plain, m_row);
            m_table->setObjectName(m_reuseIdentifier);
            m_table->setBackgroundColor(SubmissionFormRows::rowColor());
            m_table->setDataSource(this);
            m_table->setDelegate(this);
            m_table->show();
        }
        m_table->setGeometry(100, SubmissionListShape::rowHeight, 180, now.tableHeight());
        m_table->setEnabled(true);
        m_table->setAttribute(Qt::WA_TransparentForMouseEvents, !now.tableScrolls());
        m_table->setContentOffset(QPointF(0, 0));
        m_table->reloadData();
        if (now.hasToggle() && !m_toggle) {
            m_toggle = CommonHelp::createButtonWithFrameAndTitle(QRectF(220, 0, 100, 35), QString(), QString(),
                                                                 [this] { toggle(); }, this, m_row);
            m_toggle->setObjectName(m_reuseIdentifier + QStringLiteral("Toggle"));
            m_toggle->setTitleFont(AppFont::font(15));
            m_toggle->setTitleColor(ThemeColor::gloablTextColor());
        } else if (!now.hasToggle()) {
            delete m_toggle;
        }
        if (m_toggle) {
            m_toggle->setTitle(now.isExpanded() ? QStringLiteral("收起") : QStringLiteral("展开"));
            m_toggle->setSelectedState(now.isExpanded());
            m_toggle->move(220, SubmissionListShape::rowHeight + now.tableHeight());
        }
    }
    emit heightChanged();
}

TableViewCell* SubmissionListSection::cellForRow(TableView* table, const IndexPath& indexPath)
{
    TableViewCell* cell = table->dequeueReusableCell(m_reuseIdentifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Value1, m_reuseIdentifier);
        cell->setSelectable(false);
        cell->setAutoFillBackground(true);
        QPalette colors = cell->palette();
        colors.setColor(QPalette::Window, SubmissionFormRows::rowColor());
        cell->setPalette(colors);
        for (QLabel* label : {cell->textLabel(), cell->detailTextLabel()}) {
            label->setFont(AppFont::font(15));
            SubmissionFormRows::setTextColor(label, Qt::black);
        }
    }
    const QVariantMap item = m_items.value(indexPath.row).toMap();
    cell->textLabel()->setText(item.value(QStringLiteral("name")).toString());
    cell->detailTextLabel()->setText(m_detail(item));
    return cell;
}

Button* SubmissionListSection::toggleButton() const
{
    return m_toggle;
}
