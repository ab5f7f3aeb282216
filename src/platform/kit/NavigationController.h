#pragma once

#include "platform/kit/DelegatePointer.h"
#include "platform/kit/VelocityTracker.h"
#include "platform/kit/ViewController.h"

#include <QList>
#include <QPointer>

class NavigationBar;
class NavigationController;
class QVariantAnimation;

// Told before and after a stack shows a screen.
class NavigationControllerDelegate : public KitDelegate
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

    // The swipe back a finger plays, fed by the app-wide gesture filter: a press this close to
    // the left edge may start it; the top screen then follows the finger over the one beneath,
    // and on release goes back or stays by how far and how fast the finger went.
    static constexpr int swipeBackEdge = 20;
    static constexpr qreal swipeBackFlickVelocity = 500;  // points per second
    bool canBeginSwipeBack(const QPoint& point) const;
    void swipeBackBegan(const QPoint& point, qint64 time);
    void swipeBackMoved(const QPoint& point, qint64 time);
    void swipeBackEnded(const QPoint& point, qint64 time);
    // From the finger's first move to the end of the glide that follows its release.
    bool isSwipingBack() const { return m_swipe.active || m_swipe.settling; }

protected:
    QList<ViewController*> visibleChildViewControllers() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTop(ViewController* previous, bool animated);
    void layoutTop();
    void adopt(ViewController* controller);
    void placeSwipe(qreal distance);
    void finishSwipe(bool back);
    void completeSwipe(bool back);

    NavigationBar* m_bar;
    QList<QPointer<ViewController>> m_stack;
    DelegatePointer<NavigationControllerDelegate> m_delegate;
    InteractivePopGesture m_popGesture;
    bool m_barHidden = false;
    struct Swipe {
        bool active = false;
        bool settling = false;
        int pressX = 0;
        qreal distance = 0;
        QPointer<ViewController> top;
        QPointer<ViewController> beneath;
        QPointer<QVariantAnimation> glide;
        VelocityTracker velocity;
    };
    Swipe m_swipe;
};
