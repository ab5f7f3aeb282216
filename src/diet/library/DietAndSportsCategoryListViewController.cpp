#include "diet/library/DietAndSportsCategoryListViewController.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "diet/library/DietAndSportsListViewController.h"
#include "diet/library/LibraryPicture.h"
#include "diet/rules/LibraryPagedList.h"
#include "diet/rules/LibraryReceiverWalk.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TableViewCell.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QPointer>

namespace {

const QString kCategoryRow = QStringLiteral("DietAndSportsCategoryRow");

// A category row: the round picture, the name and the tinted arrow.
class CategoryRow : public TableViewCell
{
public:
    CategoryRow() : TableViewCell(Style::Default, kCategoryRow)
    {
        picture = new ImageView(contentView());
        picture->setObjectName(QStringLiteral("categoryImageView"));
        picture->setGeometry(15, 10, 40, 40);
        picture->setCornerRadius(20);
        picture->setMasksToBounds(true);
        name = CommonHelp::createLabelWithFrame(QRectF(70, 10, 200, 40), QString(), Qt::black, QFont(), contentView());
        name->setObjectName(QStringLiteral("categoryNameLabel"));
        QFont font = name->font();
        font.setPixelSize(17);
        name->setFont(font);
        arrow = new ImageView(contentView());
        arrow->setGeometry(290, 22, 10, 15);
    }

    ImageView* picture;
    QLabel* name;
    ImageView* arrow;
};

} // namespace

DietAndSportsCategoryListViewController::DietAndSportsCategoryListViewController(Kind kind, QWidget* parent)
    : QuenvarBaseViewController(parent)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("dietAndSportsCategoryListViewController"));
}

QString DietAndSportsCategoryListViewController::defaultPicture(Kind kind)
{
    switch (kind) {
    case Kind::Dish:
        return QStringLiteral("dietAndSport_common_dish_default.png");
    case Kind::Sport:
        return QStringLiteral("dietAndSport_common_sport_default.png");
    case Kind::Food:
        break;
    }
    return QStringLiteral("dietAndSport_common_food_default.png");
}

int DietAndSportsCategoryListViewController::itemFromType(Kind kind)
{
    switch (kind) {
    case Kind::Food:
        return 1;
    case Kind::Dish:
        return 2;
    case Kind::Sport:
        break;
    }
    return 0;
}

void DietAndSportsCategoryListViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this, Qt::white);
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("categoryTableView"));
    m_tableView->setGeometry(0, 0, 320, ScreenProfile::height() - 144);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setRowHeight(60);
    m_tableView->setClearsSelectionAfterTap(true);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
}

int DietAndSportsCategoryListViewController::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* DietAndSportsCategoryListViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    auto* row = static_cast<CategoryRow*>(table->dequeueReusableCell(kCategoryRow));
    if (!row)
        row = new CategoryRow;
    const QVariantMap category = m_dataSource.value(indexPath.row).toMap();
    LibraryPicture::show(row->picture, category, defaultPicture(m_kind));
    row->name->setText(NumberText::describe(category.value(QStringLiteral("name"))));
    row->arrow->setImage(ImageHelpers::imageWithTintColor(
        ImageLibrary::imageNamed(QStringLiteral("dietAndSports_category_arrow.png")), ThemeColor::gloablTextColor()));
    return row;
}

void DietAndSportsCategoryListViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (m_request.isBusy())
        return;
    const int categoryId = NumberText::intValue(m_dataSource.value(indexPath.row).toMap().value(QStringLiteral("category_id")));
    QVariantMap parameters{{QStringLiteral("category_id"), NumberText::integer(categoryId)},
                           {QStringLiteral("page"), QStringLiteral("1")}};
    if (!m_request.beginIfReachable())
        return;
    auto reply = m_request.guarded([this, indexPath, categoryId](const QVariant& data, const std::optional<ClientError>& error) {
        if (m_request.finish(error) && !error)
            opened(indexPath, categoryId, data);
    });
    auto* client = QuenvarClientForDietAndSport::sharedClient();
    switch (m_kind) {
    case Kind::Sport:
        client->dietAndSports_getPageSport(parameters, reply);
        break;
    case Kind::Dish:
        client->dietAndSports_getPageDish(parameters, reply);
        break;
    case Kind::Food:
        client->dietAndSports_getPageFoods(parameters, reply);
        break;
    }
}

void DietAndSportsCategoryListViewController::opened(const IndexPath& indexPath, int categoryId, const QVariant& data)
{
    NavigationController* navigation = navigationController();
    if (!navigation || !LibraryReceiverWalk::isExactly(navigation->topViewController(),
                                                       QStringLiteral("DietAndSportsCategoryViewController")))
        return;
    auto* list = new DietAndSportsListViewController;
    list->setFromType(itemFromType(m_kind));
    list->setDataSource(
        LibraryPagedList::recordsOf(data, m_kind == Kind::Sport ? QStringLiteral("sports") : QStringLiteral("foods")));
    list->setCategoryId(categoryId);
    list->setTitle(NumberText::describe(m_dataSource.value(indexPath.row).toMap().value(QStringLiteral("name"))));
    navigation->pushViewController(list, true);
}
