#include "platform/kit/TabBarController.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TabBar.h"
#include "platform/kit/TabBarItem.h"

TabBarController::TabBarController(QWidget* parent) : ViewController(parent), m_tabBar(new TabBar(this))
{
    resize(ScreenProfile::width, ScreenProfile::height());
    connect(m_tabBar, &TabBar::tapped, this, &TabBarController::tapTab);
}

void TabBarController::setViewControllers(const QList<ViewController*>& controllers)
{
    for (const auto& old : m_controllers)
        if (old && !controllers.contains(old))
            old->deleteLater();
    m_controllers.clear();
    QList<TabBarItem*> items;
    for (ViewController* c : controllers) {
        c->setParent(this);
        c->setParentViewController(this);
        c->hide();
        m_controllers.append(c);
        items.append(c->tabBarItem());
        if (auto* nav = qobject_cast<NavigationController*>(c))
            connect(nav, &NavigationController::stackChanged, this, &TabBarController::updateTabBarVisibility,
                    Qt::UniqueConnection);
    }
    m_tabBar->setItems(items);
    m_selected = -1;
    setSelectedIndex(controllers.isEmpty() ? -1 : 0);
}

QList<ViewController*> TabBarController::viewControllers() const
{
    QList<ViewController*> list;
    for (const auto& c : m_controllers)
        if (c)
            list.append(c);
    return list;
}

ViewController* TabBarController::selectedViewController() const
{
    return m_selected >= 0 && m_selected < m_controllers.size() ? m_controllers.at(m_selected).data() : nullptr;
}

QList<ViewController*> TabBarController::visibleChildViewControllers() const
{
    if (ViewController* c = selectedViewController())
        return {c};
    return {};
}

void TabBarController::setSelectedIndex(int index)
{
    if (index < -1 || index >= m_controllers.size() || index == m_selected)
        return;
    ViewController* previous = selectedViewController();
    m_selected = index;
    ViewController* next = selectedViewController();
    const bool onScreen = isAppeared();
    if (onScreen && previous)
        previous->beginAppearanceTransition(false, false);
    if (onScreen && next)
        next->beginAppearanceTransition(true, false);
    if (previous)
        previous->hide();
    if (next) {
        next->loadViewIfNeeded();
        next->show();
    }
    m_tabBar->setSelectedIndex(index);
    layoutChildren();
    if (onScreen && previous)
        previous->endAppearanceTransition();
    if (onScreen && next)
        next->endAppearanceTransition();
}

void TabBarController::tapTab(int index)
{
    ViewController* target = m_controllers.value(index);
    if (!target)
        return;
    if (m_delegate && !m_delegate->shouldSelectViewController(this, target))
        return;
    setSelectedIndex(index);
    if (m_delegate)
        m_delegate->didSelectViewController(this, target);
}

bool TabBarController::isTabBarHidden() const
{
    auto* nav = qobject_cast<NavigationController*>(selectedViewController());
    if (!nav || nav->count() <= 1)
        return false;
    for (ViewController* c : nav->viewControllers().mid(1))
        if (c->hidesBottomBarWhenPushed())
            return true;
    return false;
}

void TabBarController::updateTabBarVisibility()
{
    layoutChildren();
}

void TabBarController::layoutChildren()
{
    const bool hidden = isTabBarHidden();
    m_tabBar->setVisible(!hidden);
    const int barHeight = hidden ? 0 : ScreenProfile::tabBarHeight;
    m_tabBar->setGeometry(0, height() - ScreenProfile::tabBarHeight, width(), ScreenProfile::tabBarHeight);
    if (ViewController* c = selectedViewController())
        c->setGeometry(0, 0, width(), height() - barHeight);
    m_tabBar->raise();
}

void TabBarController::resizeEvent(QResizeEvent* event)
{
    ViewController::resizeEvent(event);
    layoutChildren();
}
