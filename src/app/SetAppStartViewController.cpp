#include "app/SetAppStartViewController.h"

#include "app/AppDelegate.h"
#include "ui/ImageHelpers.h"
#include "app/StartTabIndex.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/TableViewCell.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"

#include <QLabel>
#include <QPixmap>

namespace {

const QString kImage = QStringLiteral("image");
const QString kTitle = QStringLiteral("title");
const QString kSelectFlag = QStringLiteral("select_flag");
// The tab each row stands for.
const char* const kRowTabs[] = {"0", "2"};

} // namespace

SetAppStartViewController::SetAppStartViewController(QWidget* parent) : ViewController(parent)
{
    setObjectName(QStringLiteral("setAppStartViewController"));
}

void SetAppStartViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("APP启动首页"));
    PageBackground::fill(this);
    setNavigationItem();
    initDataSource();
    addTableView();
}

void SetAppStartViewController::setNavigationItem()
{
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
}

void SetAppStartViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void SetAppStartViewController::initDataSource()
{
    m_dataSource = {
        QVariantMap{{kImage, QStringLiteral("detection.png")}, {kTitle, QStringLiteral("检测")}, {kSelectFlag, QStringLiteral("0")}},
        QVariantMap{{kImage, QStringLiteral("zazAzozuv.png")}, {kTitle, QStringLiteral("vuri")}, {kSelectFlag, QStringLiteral("0")}},
    };
    const int stored = NumberText::intValue(UserDefaults::standard().stringForKey(StartTabIndex::key()));
    const int chosen = stored != 0 ? 1 : 0;
    QVariantMap row = m_dataSource.at(chosen).toMap();
    row.insert(kSelectFlag, QStringLiteral("1"));
    m_dataSource[chosen] = row;
}

void SetAppStartViewController::addTableView()
{
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setGeometry(0, 20, 320, 88);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setStyleSheet(QStringLiteral("background: white;"));
    m_tableView->reloadData();
    m_tableView->show();
}

int SetAppStartViewController::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* SetAppStartViewController::cellForRow(TableView*, const IndexPath& indexPath)
{
    const QVariantMap row = m_dataSource.value(indexPath.row).toMap();
    const QColor theme = AppDelegate::sharedAppDelegate()->gloablTextColor();

    auto* cell = new TableViewCell(TableViewCell::Style::Default);
    cell->setObjectName(QStringLiteral("Cell"));
    cell->setStyleSheet(QStringLiteral("background: transparent;"));
    const QImage image =
        ImageLibrary::imageNamed(QStringLiteral("setStart_") + row.value(kImage).toString());
    cell->imageView()->setPixmap(QPixmap::fromImage(ImageHelpers::imageWithLuminosityColor(image, theme)));
    cell->textLabel()->setText(row.value(kTitle).toString());
    cell->textLabel()->setFont(AppFont::font(13));

    // The mark of the chosen row; the other row shows nothing there.
    auto* accessory = new ImageView(cell);
    accessory->setObjectName(QStringLiteral("accessoryView"));
    if (NumberText::intValue(row.value(kSelectFlag)) == 1) {
        const QImage mark = ImageLibrary::imageNamed(QStringLiteral("setStart_choose.png"));
        accessory->setImage(ImageHelpers::imageWithLuminosityColor(mark, theme));
        const QSizeF size = ImageLibrary::pointSize(mark);
        accessory->setGeometry(QRectF(320 - 15 - size.width(), (44 - size.height()) / 2, size.width(), size.height())
                                   .toRect());
    }
    return cell;
}

void SetAppStartViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    const int chosen = indexPath.row == 0 ? 0 : 1;
    for (int i = 0; i < m_dataSource.size(); ++i) {
        QVariantMap row = m_dataSource.at(i).toMap();
        row.insert(kSelectFlag, i == chosen ? QStringLiteral("1") : QStringLiteral("0"));
        m_dataSource[i] = row;
    }
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(QString::fromLatin1(kRowTabs[chosen]), StartTabIndex::key());
    defaults.synchronize();
    m_tableView->reloadData();
}
