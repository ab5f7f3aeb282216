#include "diet/library/DietAndSportsCategoryViewController.h"

#include "diet/library/DietAndSportsCategoryCollectionViewController.h"
#include "diet/library/DietAndSportsCategoryListViewController.h"
#include "diet/library/DietAndSportsSearchViewController.h"
#include "diet/library/LibraryItemSearch.h"
#include "diet/library/LibrarySearchBox.h"
#include "diet/rules/LibraryContext.h"
#include "diet/rules/LibraryReceiverWalk.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Transition.h"
#include "ui/CommonHelp.h"
#include "ui/PageBackground.h"
#include "ui/PageChrome.h"
#include "ui/ThemeColor.h"

#include <QPropertyAnimation>

namespace {
const QColor kDivider(223, 223, 223);
constexpr int kFirstTag = 90;
} // namespace

DietAndSportsCategoryViewController::DietAndSportsCategoryViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("dietAndSportsCategoryViewController"));
}

void DietAndSportsCategoryViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this, QColor(250, 250, 250));
    setTitle(QStringLiteral("类别"));
    const bool sport = LibraryContext::isSport();
    addOptionBar(sport);
    m_searchTextField = LibrarySearchBox::add(this, 50, this, [this] { search(); });
    createChildViewControllers(sport);
    for (Button* tab : std::as_const(m_tabs))
        if (tab->x() == 0)
            clickOneOptionBarItem(tab);
}

void DietAndSportsCategoryViewController::viewWillDisappear(bool animated)
{
    QuenvarBaseViewController::viewWillDisappear(animated);
    m_searchTextField->clearFocus();
}

void DietAndSportsCategoryViewController::addOptionBar(bool sport)
{
    QWidget* strip = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 40), Qt::white, this);
    strip->setObjectName(QStringLiteral("optionBar"));
    CommonHelp::createViewWithFrame(QRectF(0, 39, 320, 1), kDivider, strip);
    const QStringList titles = sport ? QStringList{QStringLiteral("运动"), QStringLiteral("收藏")}
                                     : QStringList{QStringLiteral("食物"), QStringLiteral("菜肴"), QStringLiteral("收藏")};
    const qreal width = 320.0 / titles.size();
    for (int i = 0; i < titles.size(); ++i) {
        Button* tab = CommonHelp::createButtonWithFrameAndTitle(QRectF(i * width, 0, width, 40), titles.at(i), QString(),
                                                                nullptr, this, strip);
        tab->setObjectName(QStringLiteral("optionBarItem%1").arg(i));
        tab->setTag(kFirstTag + i);
        tab->setTitleColor(Qt::black);
        connect(tab, &Button::clicked, this, [this, tab] { clickOneOptionBarItem(tab); });
        m_tabs.append(tab);
        if (i > 0)
            CommonHelp::createViewWithFrame(QRectF(i * width - 1, 5, 2, 30), kDivider, strip);
    }
    m_currentOptionBarItemLine = CommonHelp::createViewWithFrame(QRectF(0, 38, width, 2), Qt::transparent, strip);
    m_currentOptionBarItemLine->setObjectName(QStringLiteral("optionBarLine"));
}

void DietAndSportsCategoryViewController::createChildViewControllers(bool sport)
{
    using Kind = DietAndSportsCategoryListViewController::Kind;
    auto addList = [this](Kind kind, const QVariantList& records) {
        auto* list = new DietAndSportsCategoryListViewController(kind);
        list->setDataSource(records);
        m_pages.add(list);
    };
    if (sport) {
        addList(Kind::Sport, m_sport);
    } else {
        addList(Kind::Food, m_food);
        addList(Kind::Dish, m_dish);
    }
    auto* collection = new DietAndSportsCategoryCollectionViewController;
    collection->setDataSource(m_collection);
    m_pages.add(collection);
}

DietAndSportsCategoryCollectionViewController* DietAndSportsCategoryViewController::collectionList() const
{
    return qobject_cast<DietAndSportsCategoryCollectionViewController*>(m_pages.at(m_pages.count() - 1));
}

void DietAndSportsCategoryViewController::clickOneOptionBarItem(Button* tab)
{
    if (m_currentOptionBarItem)
        m_currentOptionBarItem->setTitleColor(Qt::black);
    tab->setTitleColor(ThemeColor::gloablTextColor());
    m_currentOptionBarItem = tab;
    PageBackground::fill(m_currentOptionBarItemLine, ThemeColor::gloablTextColor());
    const QPoint under(tab->x(), m_currentOptionBarItemLine->y());
    if (const int duration = Transition::duration(100)) {
        auto* slide = new QPropertyAnimation(m_currentOptionBarItemLine, "pos", m_currentOptionBarItemLine);
        slide->setDuration(duration);
        slide->setEndValue(under);
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        m_currentOptionBarItemLine->move(under);
    }
    changeViewControllerWithIndex(tab->tag() - kFirstTag);
    m_searchTextField->clearFocus();
}

void DietAndSportsCategoryViewController::changeViewControllerWithIndex(int index)
{
    m_pages.show(index);
}

void DietAndSportsCategoryViewController::search()
{
    LibraryItemSearch::run(m_request, m_searchTextField, [this](const QString& content, const QVariantList& records) {
        NavigationController* navigation = navigationController();
        if (!navigation || !LibraryReceiverWalk::isExactly(navigation->topViewController(),
                                                           QStringLiteral("DietAndSportsCategoryViewController")))
            return;
        auto* results = new DietAndSportsSearchViewController;
        results->setResults(records, content);
        navigation->pushViewController(results, true);
    });
}
