#pragma once

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include "platform/kit/ProgressHUD.h"

// The busy indicator a screen puts over its content while it waits for the server. Starting
// shows the progress overlay on it; stopping removes the overlay and takes the view off screen,
// so a screen that shows it again adds it to a view first.
class LoadAnimationView : public QWidget
{
    Q_OBJECT
public:
    explicit LoadAnimationView(const QRectF& frame, QWidget* parent = nullptr);
    // The colour is not used: the view starts blue like the one above.
    LoadAnimationView(const QRectF& frame, const QColor& color, QWidget* parent = nullptr);

    // A 60 x 60 view on the host, centred on the host's centre point.
    static LoadAnimationView* createLoadAnimationViewOnView(QWidget* host);
    // Reuses the given view (or makes one) and adds it to the host.
    static LoadAnimationView* createLoadAnimationViewOnView(QWidget* host, LoadAnimationView* loadAnimationView);
    // Starts the page's overlay on top of the page: `existing`, or a new 60 x 60 view at x 130
    // whose top lies 100 points above the page's centre; at `frame` when one is given. Returns
    // the view shown.
    static LoadAnimationView* startOnPage(QWidget* page, LoadAnimationView* existing, const QRectF& frame = QRectF());
    // Starts `existing`, or a new view centred as createLoadAnimationViewOnView places it, on the
    // host. Returns the view shown.
    static LoadAnimationView* startCentredOn(QWidget* host, LoadAnimationView* existing = nullptr);
    // A view on a new dimmed back view that covers the key window below the navigation bar.
    static LoadAnimationView* createLoadAnimationViewOnBackView();

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_isAnimating; }
    // While animating, a new frame restarts the animation detached from its view.
    void setFrame(const QRectF& frame);
    // The view shows only on a view: off one it stays hidden rather than become a window.
    void setVisible(bool visible) override;

    void startAnimatingOnBackView();
    void stopAnimatingOnBackView();

    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    ProgressHUD* hud() const { return m_hud; }

private:
    void removeFromSuperview();

    bool m_isAnimating = false;
    QColor m_color;
    QPointer<ProgressHUD> m_hud;
};
