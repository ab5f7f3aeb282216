#include "community/admin/ManagerCategoryListViewController.h"

#include "platform/kit/TableViewCell.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"

#include <QLabel>

ManagerCategoryListViewController::ManagerCategoryListViewController(const QString& name, QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(name);
}

void ManagerCategoryListViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("categoryTable"));
    m_tableView->setGeometry(rect());
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    if (m_dataSource.isEmpty()) {
        QLabel* empty = CommonHelp::createLabelWithFrame(QRectF(0, 40, width(), 30), QStringLiteral("暂无内容"),
                                                         QColor(150, 150, 150), AppFont::font(14), this);
        empty->setObjectName(QStringLiteral("emptyText"));
        empty->setAlignment(Qt::AlignCenter);
        empty->show();
    }
}

int ManagerCategoryListViewController::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* ManagerCategoryListViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCell(QStringLiteral("category"));
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("category"));
    cell->textLabel()->setFont(AppFont::font(15));
    cell->textLabel()->setText(m_dataSource.value(indexPath.row).toMap().value(QStringLiteral("name")).toString());
    return cell;
}
