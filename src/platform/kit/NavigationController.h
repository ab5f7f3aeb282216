#pragma once

#include "platform/kit/ViewController.h"

#include <QList>
#include <QPointer>

class NavigationBar;
class NavigationController;

// Told before and after a stack shows a screen.
class NavigationControllerDelegate
{
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController*, ViewController*, bool animated) {}
    virtual void didShowViewController(NavigationController*, ViewController*, bool animated) {}
};

// The swipe-back gesture of a stack: on or off, with an optional owner-set delegate.
class InteractivePopGesture
{
public:
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

private:
    bool m_enabled = true;
    QPointer<QObject> m_delegate;
};

// A stack of screens under a bar in the theme colour. Popped screens are deleted.
class NavigationController : public ViewController
{
    Q_OBJECT
public:
    explicit NavigationController(ViewController* root = nullptr, QWidget* parent = nullptr);
    ~NavigationController() override;

    virtual void pushViewController(ViewController* controller, bool animated = true);
    ViewController* popViewController(bool animated = true);
    void popToRootViewController(bool animated = true);
    void popToViewController(ViewController* controller, bool animated = true);
    void setViewControllers(const QList<ViewController*>& controllers, bool animated = false);

    QList<ViewController*> viewControllers() const;
    ViewController* topViewController() const;
    ViewController* rootViewController() const;
    int count() const { return int(m_stack.size()); }

    NavigationBar* navigationBar() const { return m_bar; }
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    NavigationControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(NavigationControllerDelegate* delegate) { m_delegate = delegate; }
    InteractivePopGesture* interactivePopGestureRecognizer() { return &m_popGesture; }
    // A swipe from the left edge: pops when the gesture is on and there is something to pop to.
    bool swipeBack();

signals:
    void stackChanged();

protected:
    QList<ViewController*> visibleChildViewControllers() const override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTop(ViewController* previous, bool animated);
    void layoutTop();
    void adopt(ViewController* controller);

    NavigationBar* m_bar;
    QList<QPointer<ViewController>> m_stack;
    NavigationControllerDelegate* m_delegate = nullptr;
    InteractivePopGesture m_popGesture;
    bool m_barHidden = false;
    int m_swipeStartX = -1;
};
