#include "community/experts/AddHealthExpertsListViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/experts/AddHealthExpertsRankingViewController.h"
#include "community/experts/AddHealthExpertsTotalListViewController.h"
#include "community/experts/CircleAndHealthExpertsSearchViewController.h"
#include "community/experts/ExpertCategoryCell.h"
#include "community/experts/ExpertListViewController.h"
#include "community/rules/ExpertListPaging.h"
#include "community/rules/ServerValueReader.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Transition.h"
#include "store/DBUser.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/RequestFailure.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {

constexpr int kFirstOptionTag = 320;
const QColor kOptionRule(223, 223, 223);

void paintBackground(QWidget* view, const QColor& colour)
{
    view->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
}

} // namespace

AddHealthExpertsListViewController::AddHealthExpertsListViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("AddHealthExpertsListViewController"));
}

AddHealthExpertsListViewController::~AddHealthExpertsListViewController()
{
    // The button lives on the navigation bar only while this page is on the stack.
    delete m_categoryButton;
}

void AddHealthExpertsListViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    const std::optional<QString> stored = ExpertCategories::stored();
    m_selecet = stored ? qBound(1, stored->toInt(), int(ExpertCategories::names().size())) : 1;
    navigationItem()->setLeftBarButtonItem(
        BarButtonItemFactory::barButtonItemWithImageName(QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    setCategoryButton();
    addSearchBar();
    addOptionBar();
    createChildViewControllers();
    clickOneOptionBarItem(m_optionItems.first());
}

void AddHealthExpertsListViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    setCategoryButton();
    if (m_categoryButton)
        m_categoryButton->show();
}

void AddHealthExpertsListViewController::viewWillDisappear(bool animated)
{
    QuenvarBaseViewController::viewWillDisappear(animated);
    if (m_categoryButton)
        m_categoryButton->hide();
}

void AddHealthExpertsListViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
    delete m_categoryButton;
}

void AddHealthExpertsListViewController::setCategoryButton()
{
    NavigationController* navigation = navigationController();
    if (m_categoryButton || !navigation)
        return;
    auto* button = new Button(navigation->navigationBar());
    button->setObjectName(QStringLiteral("categoryButton"));
    button->setTag(ExpertListViewController::categoryButtonTag);
    button->setGeometry(100, ScreenProfile::statusBarHeight + 2, 120, 40);
    button->setTitle(ExpertCategories::nameOf(m_selecet));
    button->setTitleFont(AppFont::font(17));
    button->setTitleColor(Qt::white);
    button->setImage(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_down.png")));
    connect(button, &Button::clicked, this, [this] { categoryButtonClick(); });
    button->show();
    button->raise();
    m_categoryButton = button;
}

void AddHealthExpertsListViewController::addSearchBar()
{
    m_searchBar = new SearchBar(this);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setGeometry(0, 0, 320, 40);
    m_searchBar->setPlaceholder(QStringLiteral("搜索"));
    connect(m_searchBar, &SearchBar::searchButtonClicked, this, [this](const QString& text) {
        goToSearchView(text);
        m_searchBar->textField()->clearFocus();
    });
    m_searchBar->show();
}

void AddHealthExpertsListViewController::addOptionBar()
{
    QWidget* bar = CommonHelp::createViewWithFrame(QRectF(0, 41, 320, 40), Qt::white, this);
    bar->setObjectName(QStringLiteral("optionBar"));
    CommonHelp::createViewWithFrame(QRectF(0, 39, 320, 1), kOptionRule, bar);
    CommonHelp::createViewWithFrame(QRectF(159, 5, 2, 30), kOptionRule, bar);
    m_currentOptionBarItemLine = CommonHelp::createViewWithFrame(QRectF(0, 38, 160, 2), Qt::transparent, bar);
    m_currentOptionBarItemLine->setObjectName(QStringLiteral("optionBarLine"));
    const QStringList titles{QStringLiteral("综合排名"), QStringLiteral("人气总榜")};
    for (int i = 0; i < 2; ++i) {
        Button* item = CommonHelp::createButtonWithFrameAndTitle(QRectF(160 * i, 0, 160, 40), titles.at(i), QString(),
                                                                 nullptr, nullptr, bar);
        item->setObjectName(QStringLiteral("optionItem_%1").arg(i));
        item->setTag(kFirstOptionTag + i);
        item->setTitleColor(Qt::black);
        connect(item, &Button::clicked, this, [this, item] { clickOneOptionBarItem(item); });
        m_optionItems << item;
    }
    bar->show();
}

void AddHealthExpertsListViewController::createChildViewControllers()
{
    m_pages.add(new AddHealthExpertsRankingViewController);
    m_pages.add(new AddHealthExpertsTotalListViewController);
}

void AddHealthExpertsListViewController::clickOneOptionBarItem(Button* item)
{
    if (m_currentOptionBarItem)
        m_currentOptionBarItem->setTitleColor(Qt::black);
    const QColor theme = ThemeColor::gloablTextColor();
    item->setTitleColor(theme);
    m_currentOptionBarItem = item;
    paintBackground(m_currentOptionBarItemLine, theme);
    Transition::animate(m_currentOptionBarItemLine, "pos", QPoint(item->x(), m_currentOptionBarItemLine->y()),
                        Transition::duration(100));
    changeViewControllerWithIndex(item->tag() - kFirstOptionTag);
    if (m_searchBar)
        m_searchBar->textField()->clearFocus();
}

void AddHealthExpertsListViewController::changeViewControllerWithIndex(int index)
{
    // Coming into view loads the list's first page, with the category stored now.
    if (m_pages.show(index) && m_textPlanView)
        m_textPlanView->raise();
}

void AddHealthExpertsListViewController::categoryButtonClick()
{
    if (m_textPlanView) {
        closeCategoryPanel();
        return;
    }
    if (m_categoryButton)
        m_categoryButton->setImage(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_up.png")));
    setCategoryTableView();
}

void AddHealthExpertsListViewController::closeCategoryPanel()
{
    if (m_categoryButton)
        m_categoryButton->setImage(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_down.png")));
    delete m_textPlanView;
}

void AddHealthExpertsListViewController::setCategoryTableView()
{
    QWidget* panel = CommonHelp::createViewWithFrame(QRectF(100, 0, 120, 150), QColor(51, 51, 51, 230), this);
    panel->setObjectName(QStringLiteral("categoryPanel"));
    panel->setStyleSheet(QStringLiteral("#categoryPanel { background-color: rgba(51, 51, 51, 230); border-radius: 10px; }"));
    auto* table = new TableView(TableView::Style::Plain, panel);
    table->setObjectName(QStringLiteral("categoryTable"));
    table->setGeometry(0, 15, 120, 120);
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorsHidden(true);
    table->setShowsVerticalScrollIndicator(false);
    table->setScrollEnabled(false);
    table->setDataSource(this);
    table->setDelegate(this);
    table->show();
    table->reloadData();
    m_tableView = table;
    m_textPlanView = panel;
    panel->show();
    panel->raise();
}

int AddHealthExpertsListViewController::numberOfRows(TableView*, int)
{
    return int(ExpertCategories::names().size());
}

TableViewCell* AddHealthExpertsListViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<ExpertCategoryCell*>(tableView->dequeueReusableCell(ExpertCategoryCell::reuseIdentifier));
    if (!cell)
        cell = new ExpertCategoryCell;
    const int number = indexPath.row + 1;
    cell->setObjectName(QStringLiteral("categoryRow_%1").arg(number));
    cell->setCategory(number, number == m_selecet);
    return cell;
}

void AddHealthExpertsListViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    chooseCategory(indexPath.row + 1);
}

void AddHealthExpertsListViewController::chooseCategory(int number)
{
    m_selecet = number;
    ExpertCategories::store(number);
    if (m_categoryButton)
        m_categoryButton->setTitle(ExpertCategories::nameOf(number));
    closeCategoryPanel();
    // The list shown comes into view again, so it loads the new category.
    m_pages.showAgain();
}

void AddHealthExpertsListViewController::goToSearchView(const QString& key)
{
    if (m_request.isBusy() || !RequestGuard::reachableOrSaySo())
        return;
    ExpertListPaging search(QStringLiteral("search"));
    QVariantMap parameters = search.parameters(false, DBUser().getUserServerID(), QStringLiteral("1"), key);
    m_request.begin(true);
    QPointer<AddHealthExpertsListViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_expert_list(
        parameters, [self, key](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (error || data.typeId() != QMetaType::QVariantMap) {
                self->m_request.finish(error ? error : ClientError(RequestFailure::badNetworkText(), 0));
                return;
            }
            self->m_request.finish();
            NavigationController* navigation = self->navigationController();
            if (!navigation)
                return;
            if (self->m_categoryButton)
                self->m_categoryButton->hide();
            auto* results = new CircleAndHealthExpertsSearchViewController;
            results->setDataSource(ServerValueReader::listFrom(data.toMap(), "expert_list"));
            results->setSearchContent(key);
            results->setCircleAndExpertFromType(2);
            navigation->pushViewController(results, true);
        });
}
