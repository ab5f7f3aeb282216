#include "community/admin/ManagerCategoryViewController.h"

#include "community/admin/ManagerCategoryListViewController.h"
#include "community/admin/ManagerCategoryPersonViewController.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/OptionBar.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SegmentedControl.h"
#include "platform/kit/TextField.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

namespace {

constexpr int kOptionBarHeight = 40;

} // namespace

ManagerCategoryViewController::ManagerCategoryViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("ManagerCategoryViewController"));
}

ManagerCategoryViewController::~ManagerCategoryViewController() = default;

void ManagerCategoryViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    setTitle(QStringLiteral("会员管理"));
    setNavigationbarItem();
    addOptionBar();
    addSearchBar();
    createChildViewControllers();
    clickOneOptionBarItem(0);
}

void ManagerCategoryViewController::viewWillDisappear(bool animated)
{
    QuenvarBaseViewController::viewWillDisappear(animated);
    m_searchField->clearFocus();
}

void ManagerCategoryViewController::setNavigationbarItem()
{
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));
    m_segmentedControl = new SegmentedControl({QStringLiteral("个人"), QStringLiteral("机构")});
    m_segmentedControl->setObjectName(QStringLiteral("personOrInstitution"));
    m_segmentedControl->resize(150, 25);
    m_segmentedControl->setSelectedSegmentIndex(0);
    // What the two segments switch is not known yet: both leave the page as it is.
    navigationItem()->setTitleView(m_segmentedControl);
}

void ManagerCategoryViewController::addOptionBar()
{
    m_optionBar = new OptionBar({QStringLiteral("会员管理"), QStringLiteral("信息管理"), QStringLiteral("产品管理")}, this);
    m_optionBar->setObjectName(QStringLiteral("optionBar"));
    m_optionBar->setGeometry(0, 0, ScreenProfile::width, kOptionBarHeight);
    m_optionBar->setTextColor(Qt::black);
    connect(m_optionBar, &OptionBar::selectedIndexChanged, this, [this](int index) { clickOneOptionBarItem(index); });
    CommonHelp::createViewWithFrame(QRectF(0, kOptionBarHeight - 1, ScreenProfile::width, 1), QColor(223, 223, 223),
                                    m_optionBar);
    m_optionBar->show();
}

void ManagerCategoryViewController::addSearchBar()
{
    QWidget* box = CommonHelp::createViewWithFrame(QRectF(10, kOptionBarHeight + 10, 300, 30), QColor(230, 230, 230), this);
    box->setObjectName(QStringLiteral("searchBox"));
    box->setStyleSheet(QStringLiteral("#searchBox { background: rgb(230,230,230); border-radius: 5px; }"));
    box->setAttribute(Qt::WA_StyledBackground, true);
    CommonHelp::createImageViewWithFrame(QRectF(10, 7.5, 15, 15), QStringLiteral("common_searchIcon.png"), box);
    m_searchField = new TextField(box);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setGeometry(30, 0, 210, 30);
    m_searchField->setPlaceholder(QStringLiteral("请输入名称"));
    m_searchField->setFont(AppFont::font(15));
    m_searchField->setCursorColor(ThemeColor::gloablTextColor());
    m_searchField->setClearButtonEnabled(true);
    connect(m_searchField, &TextField::returnPressed, this, [this] {
        m_searchField->clearFocus();
        search();
    });
    m_searchField->show();
    CommonHelp::createViewWithFrame(QRectF(241, 0, 1, 30), QColor(200, 200, 200), box);
    Button* searchButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(242, 0, 58, 30), QStringLiteral("搜索"),
                                                                     QString(), [this] { search(); }, this, box);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchButton->setTitleColor(Qt::black);
    searchButton->setTitleFont(AppFont::font(13));
}

void ManagerCategoryViewController::createChildViewControllers()
{
    auto* person = new ManagerCategoryPersonViewController;
    person->setDataSource(m_dataSourceForPerson);
    auto* info = new ManagerCategoryListViewController(QStringLiteral("ManagerCategoryInfoViewController"));
    info->setDataSource(m_dataSourceForInfo);
    auto* production = new ManagerCategoryListViewController(QStringLiteral("ManagerCategoryProductionViewController"));
    production->setDataSource(m_dataSourceForProduction);
    m_pages.add(person);
    m_pages.add(info);
    m_pages.add(production);
}

void ManagerCategoryViewController::clickOneOptionBarItem(int index)
{
    if (index == m_currentIndex)
        return;
    m_currentIndex = index;
    if (m_optionBar->selectedIndex() != index)
        m_optionBar->setSelectedIndex(index, true);
    changeViewControllerWithIndex(index);
    m_searchField->clearFocus();
}

void ManagerCategoryViewController::search()
{
    if (m_searchField->text().isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("请输入想要搜索的内容！"));
        return;
    }
    // Which list a search should filter or fetch is not known yet: nothing changes.
}
