#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "platform/kit/ViewController.h"

// The app's one top-level window, 320 points wide and as high as the screen profile. The root
// screen is replaced wholesale; modal screens lie over it. Overlays (alerts, action sheets, hints,
// busy views) form a layer above every screen: a new root or a presented screen never covers them.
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
    // For a window that starts over: the input that has the focus lets it go (the keys go down)
    // and every overlay goes, unanswered (alerts, sheets, panels, hints, busy views). An overlay
    // other than an alert is deleted only after the screens replaced in the same turn, which may
    // still point at it.
    void closeOverlays();
    // The screen that is on top: the last presented one, else the root.
    ViewController* topViewController() const;

    // Called by ViewController::present / dismiss.
    static void presentOver(ViewController* presenter, ViewController* presented, bool animated);
    static void dismissFrom(ViewController* presenter, ViewController* presented, bool animated);

    // Raises a screen that is a direct child of the window; it still stays under the overlays.
    void bringToFront(QWidget* view);

    // Puts the view into the overlay layer, above the overlays already there. It stays there until
    // it is deleted or given another parent.
    void addOverlay(QWidget* view);
    // The on-screen keyboard's view: an overlay above every other, as the phone's keyboard lies
    // above the app's windows, dimming layers and panels included.
    void addKeyboardOverlay(QWidget* view);
    bool isOverlay(const QWidget* view) const;
    // The window the widget lies in, or the key window.
    static Window* windowOf(QWidget* widget);

    // Shown at the size of the screen profile of that moment, which a test may have changed
    // since the window was made.
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layoutScreens();
    void keepOverlaysOnTop();
    // The root or a presented screen, or a screen inside one; false for a replaced root.
    bool holds(const ViewController* controller) const;

    QPointer<ViewController> m_root;
    QList<QPointer<ViewController>> m_presented;
    QList<QPointer<QWidget>> m_overlays;
    QPointer<QWidget> m_keyboard;
    bool m_raisingOverlays = false;
};
