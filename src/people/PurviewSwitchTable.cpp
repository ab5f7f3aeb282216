#include "people/PurviewSwitchTable.h"

#include "platform/kit/TableViewCell.h"
#include "ui/AppFont.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"

#include <QLabel>
#include <QPixmap>

PurviewSwitchTable::PurviewSwitchTable(TapRule rule, QWidget* parent)
    : TableView(TableView::Style::Plain, parent), m_rule(std::move(rule))
{
    setObjectName(QStringLiteral("purviewTable"));
    setSeparatorsHidden(true);
    setBackgroundColor(PageBackground::grey);
    setRowHeight(30);
    setDataSource(this);
    setDelegate(this);
}

void PurviewSwitchTable::setRows(const PurviewRows& rows)
{
    m_rows = rows;
    reloadData();
}

TableViewCell* PurviewSwitchTable::cellForRow(TableView*, const IndexPath& indexPath)
{
    auto* cell = new TableViewCell(TableViewCell::Style::Default);
    cell->setObjectName(QStringLiteral("purviewRow%1").arg(indexPath.row));
    PageBackground::fill(cell);
    const QString state = m_rows.state(indexPath.row);
    const QString image = PurviewRows::imageName(state);
    cell->setProperty("imageName", image);
    cell->setProperty("state", state);
    cell->imageView()->setPixmap(QPixmap::fromImage(ImageLibrary::imageNamed(image)));
    cell->textLabel()->setText(m_rows.texts().value(indexPath.row));
    cell->textLabel()->setFont(AppFont::font(12));
    return cell;
}

void PurviewSwitchTable::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (m_rule)
        m_rule(m_rows, indexPath.row);
    reloadData();
}
