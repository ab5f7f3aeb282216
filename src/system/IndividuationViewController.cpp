#include "system/IndividuationViewController.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationBarAppearance.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TableViewCell.h"
#include "ui/PageChrome.h"
#include "system/SelectionMark.h"
#include "ui/AppFont.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeTable.h"

#include <QLabel>
#include <QPixmap>

IndividuationModel IndividuationModel::initIndividuationCellModelWithImage(const QString& imageName,
                                                                           const QString& title)
{
    return {imageName, title};
}

IndividuationViewController::IndividuationViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("individuationViewController"));
    setTitle(Localizable::text(QStringLiteral("IndividuationViewController_title")));
}

void IndividuationViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this);
    initDataSource();
    addTableView();
}

void IndividuationViewController::initDataSource()
{
    m_dataSource.clear();
    for (const ThemeTable::Theme& theme : ThemeTable::themes())
        m_dataSource.append(
            IndividuationModel::initIndividuationCellModelWithImage(theme.rowImage, Localizable::text(theme.titleKey)));
    QString stored = UserDefaults::standard().stringForKey(ThemeTable::storageKey());
    if (stored.isEmpty())
        stored = ThemeTable::defaultThemeName();
    m_selectedRow = 0;
    for (int row = 0; row < ThemeTable::themes().size(); ++row)
        if (ThemeTable::themes().at(row).name == stored)
            m_selectedRow = row;
}

void IndividuationViewController::addTableView()
{
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setGeometry(0, 0, 320, ScreenProfile::pageHeight());
    m_tableView->setStyleSheet(QStringLiteral("background: white;"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
    m_tableView->show();
}

TableViewCell* IndividuationViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("Cell"));
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("Cell"));
    }
    const IndividuationModel& model = m_dataSource.at(indexPath.row);
    cell->imageView()->setPixmap(QPixmap::fromImage(ImageLibrary::imageNamed(model.imageName)));
    cell->textLabel()->setText(model.title);
    cell->textLabel()->setFont(AppFont::font(17));
    SelectionMark::set(cell, indexPath.row == m_selectedRow, 80);
    return cell;
}

void IndividuationViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    // Rows show no highlight: the tick is the only mark.
    m_tableView->deselectRow(indexPath);
    const int row = indexPath.row;
    if (row < 0 || row >= ThemeTable::themes().size())
        return;
    if (TableViewCell* previous = m_tableView->cellForRow(IndexPath{0, m_selectedRow}))
        SelectionMark::set(previous, false, 80);
    m_selectedRow = row;
    if (TableViewCell* tapped = m_tableView->cellForRow(indexPath))
        SelectionMark::set(tapped, true, 80);

    const ThemeTable::Theme& theme = ThemeTable::themes().at(row);
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(theme.name, ThemeTable::storageKey());
    defaults.synchronize();
    ThemeColor::setGloablTextColor(theme.color);
    NavigationBarAppearance::setBackgroundImage(ImageHelpers::createImageWithColor(ThemeColor::gloablTextColor()));
    if (NavigationController* navigation = navigationController())
        navigation->navigationBar()->applyAppearance();
}
