#include "ui/LoadAnimationView.h"

#include "platform/kit/ProgressHUD.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ViewAnimation.h"
#include "platform/kit/Window.h"
#include "ui/CommonHelp.h"
#include "ui/ThemeColor.h"

namespace {
constexpr int kFadeMs = 250;
const QColor kPlatformBlue(0, 0, 255);
} // namespace

LoadAnimationView::LoadAnimationView(const QRectF& frame, QWidget* parent)
    : LoadAnimationView(frame, kPlatformBlue, parent)
{
}

LoadAnimationView::LoadAnimationView(const QRectF& frame, const QColor&, QWidget* parent)
    : QWidget(parent), m_color(kPlatformBlue)
{
    setObjectName(QStringLiteral("loadAnimationView"));
    setGeometry(frame.toRect());
}

LoadAnimationView* LoadAnimationView::createLoadAnimationViewOnView(QWidget* host)
{
    auto* view = new LoadAnimationView(QRectF(0, 0, 60, 60), host);
    // The host's centre in its own parent's coordinates, used as it is inside the host: on a
    // host away from the origin the view sits off the middle by the host's offset.
    const QPointF centre = host ? QRectF(host->geometry()).center() : QPointF(30, 30);
    view->move(qRound(centre.x() - 30), qRound(centre.y() - 30));
    view->show();
    return view;
}

LoadAnimationView* LoadAnimationView::createLoadAnimationViewOnView(QWidget* host,
                                                                    LoadAnimationView* loadAnimationView)
{
    LoadAnimationView* view = loadAnimationView ? loadAnimationView : createLoadAnimationViewOnView(host);
    if (host) {
        view->setParent(host);
        view->raise();
        view->show();
    }
    return view;
}

LoadAnimationView* LoadAnimationView::createLoadAnimationViewOnBackView()
{
    const int pageHeight = ScreenProfile::isFourInch() ? 568 - 64 : 480 - 64;
    QWidget* back = CommonHelp::createViewWithFrame(QRectF(0, 64, 320, pageHeight), QColor(0, 0, 0, 51),
                                                    Window::keyWindow());
    back->setObjectName(QStringLiteral("loadAnimationBackView"));
    if (Window* window = Window::keyWindow())
        window->addOverlay(back);
    ViewAnimation::setAlpha(back, 0);
    return createLoadAnimationViewOnView(back);
}

void LoadAnimationView::startAnimating()
{
    m_color = ThemeColor::gloablTextColor();
    if (m_isAnimating)
        return;
    m_isAnimating = true;
    m_hud = ProgressHUD::showHUDAddedTo(this, true);
}

void LoadAnimationView::stopAnimating()
{
    m_isAnimating = false;
    m_color = Qt::transparent;
    ProgressHUD::hideHUDForView(this, true);
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }
    removeFromSuperview();
}

void LoadAnimationView::setVisible(bool visible)
{
    if (visible && !parentWidget())
        return;
    QWidget::setVisible(visible);
}

void LoadAnimationView::removeFromSuperview()
{
    QWidget* superview = parentWidget();
    if (!superview)
        return;
    hide();
    setParent(nullptr);
    // Off screen the view belongs to the screen that made it; it goes when that screen goes,
    // unless it was put on a view again.
    connect(superview, &QObject::destroyed, this, [this] {
        if (!parentWidget())
            deleteLater();
    });
}

void LoadAnimationView::setFrame(const QRectF& frame)
{
    setGeometry(frame.toRect());
    if (m_isAnimating) {
        stopAnimating();
        startAnimating();
    }
}

void LoadAnimationView::startAnimatingOnBackView()
{
    QPointer<QWidget> back = parentWidget();
    if (!back) {
        startAnimating();
        return;
    }
    back->show();
    QPointer<LoadAnimationView> self(this);
    ViewAnimation::animateAlpha(back, 1.0, kFadeMs, [self] {
        if (self)
            self->startAnimating();
    });
}

void LoadAnimationView::stopAnimatingOnBackView()
{
    QPointer<QWidget> back = parentWidget();
    if (!back) {
        stopAnimating();
        return;
    }
    QPointer<LoadAnimationView> self(this);
    ViewAnimation::animateAlpha(back, 0.0, kFadeMs, [self, back] {
        if (back)
            back->hide();
        if (self)
            self->stopAnimating();
    });
}

LoadAnimationView* LoadAnimationView::startOnPage(QWidget* page, LoadAnimationView* existing, const QRectF& frame)
{
    LoadAnimationView* view = existing;
    if (!view) {
        view = new LoadAnimationView(QRectF(130, page->height() / 2.0 - 100, 60, 60), page);
        view->setObjectName(QStringLiteral("loadAnimationView"));
    }
    // A new frame takes a running view off its view; it is put back right after.
    if (!frame.isNull())
        view->setFrame(frame);
    if (view->parentWidget() != page)
        view->setParent(page);
    view->raise();
    view->show();
    view->startAnimating();
    return view;
}

LoadAnimationView* LoadAnimationView::startCentredOn(QWidget* host, LoadAnimationView* existing)
{
    LoadAnimationView* view = createLoadAnimationViewOnView(host, existing);
    view->startAnimating();
    return view;
}
