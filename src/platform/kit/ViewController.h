#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class NavigationController;
class NavigationItem;

// A screen: a widget with the phone's life cycle. viewDidLoad runs once, before the screen first
// appears; the appear/disappear hooks run as containers show and hide it.
class ViewController : public QWidget
{
    Q_OBJECT
public:
    explicit ViewController(QWidget* parent = nullptr);
    ~ViewController() override;

    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}

    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_loaded; }
    bool isAppeared() const { return m_appeared; }

    QString title() const;
    void setTitle(const QString& title);
    NavigationItem* navigationItem();

    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    ViewController* parentViewController() const { return m_parentViewController; }
    // Containment: the child's view goes into this screen (hidden until the container shows it),
    // and the child reaches this screen's navigation stack.
    void addChild(ViewController* child);
    QList<ViewController*> childScreens() const;
    NavigationController* navigationController() const;

    // Full-window modal presentation over this screen; the presented screen is deleted on dismiss.
    void presentViewController(ViewController* controller, bool animated = false,
                               std::function<void()> completion = nullptr);
    // Dismisses what this screen presented, or this screen when it was presented.
    void dismissViewController(bool animated = false, std::function<void()> completion = nullptr);
    ViewController* presentedViewController() const { return m_presented; }
    ViewController* presentingViewController() const { return m_presenting; }

    // Containers drive these; they call the hooks once per real change and forward to the
    // children that are on screen.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

protected:
    void setParentViewController(ViewController* parent) { m_parentViewController = parent; }
    virtual QList<ViewController*> visibleChildViewControllers() const { return {}; }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    friend class NavigationController;
    friend class Window;

private:
    bool m_loaded = false;
    bool m_appeared = false;
    int m_transition = 0;  // 0 none, 1 appearing, -1 disappearing
    bool m_transitionAnimated = false;
    bool m_hidesBottomBarWhenPushed = false;
    QPointer<ViewController> m_parentViewController;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    NavigationItem* m_navigationItem = nullptr;
    QList<QPointer<ViewController>> m_children;
};
