#pragma once

#include "platform/kit/ViewController.h"

#include <QList>
#include <QPointer>

class TabBar;
class TabBarController;
class NavigationController;

class TabBarControllerDelegate
{
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController*, ViewController*) { return true; }
    virtual void didSelectViewController(TabBarController*, ViewController*) {}
};

// Tabs, each usually a navigation stack, over the dock. The dock hides while the selected stack
// shows a pushed screen that asks for it.
class TabBarController : public ViewController
{
    Q_OBJECT
public:
    explicit TabBarController(QWidget* parent = nullptr);

    void setViewControllers(const QList<ViewController*>& controllers);
    QList<ViewController*> viewControllers() const;
    ViewController* selectedViewController() const;
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    // A tap on the dock: asks the delegate, selects, tells the delegate.
    void tapTab(int index);

    TabBar* tabBar() const { return m_tabBar; }
    bool isTabBarHidden() const;
    TabBarControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(TabBarControllerDelegate* delegate) { m_delegate = delegate; }

protected:
    QList<ViewController*> visibleChildViewControllers() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChildren();
    void updateTabBarVisibility();

    TabBar* m_tabBar;
    QList<QPointer<ViewController>> m_controllers;
    int m_selected = -1;
    TabBarControllerDelegate* m_delegate = nullptr;
};
