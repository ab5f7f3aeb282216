#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "platform/kit/ViewController.h"

// The app's one top-level window, 320 points wide and as high as the screen profile. The root
// screen is replaced wholesale; modal screens and alerts lie over it.
class Window : public QWidget
{
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    // The window made last that still exists, or null.
    static Window* keyWindow();

    ViewController* rootViewController() const { return m_root; }
    // The old root (and all it presented) disappears and is deleted.
    void setRootViewController(ViewController* controller);
    // The screen that is on top: the last presented one, else the root.
    ViewController* topViewController() const;

    // Called by ViewController::present / dismiss.
    static void presentOver(ViewController* presenter, ViewController* presented, bool animated);
    static void dismissFrom(ViewController* presenter, ViewController* presented, bool animated);

    void bringToFront(QWidget* view);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static Window* windowOf(ViewController* controller);
    void layoutScreens();

    QPointer<ViewController> m_root;
    QList<QPointer<ViewController>> m_presented;
};
