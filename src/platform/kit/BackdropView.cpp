#include "platform/kit/BackdropView.h"

#include "platform/kit/KeyboardClearance.h"
#include "platform/kit/StyleTokens.h"
#include "platform/kit/TopLayer.h"
#include "platform/kit/Transition.h"
#include "platform/kit/ViewAnimation.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kKeyboardGap = 10;

QList<QPointer<BackdropView>>& backdropsOnScreen()
{
    static QList<QPointer<BackdropView>> list;
    return list;
}
} // namespace

BackdropView::BackdropView(QWidget* card, CardPosition position)
    : m_card(card), m_position(position), m_dim(StyleTokens::dimColor())
{
    setObjectName(QStringLiteral("backdropView"));
    if (card) {
        card->setParent(this);
        card->show();
    }
}

void BackdropView::setDimColor(const QColor& color)
{
    m_dim = color;
    update();
}

QRect BackdropView::cardRestingFrame() const
{
    if (!m_card)
        return QRect();
    const QSize size = m_card->size();
    switch (m_position) {
    case CardPosition::Centre:
        return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    case CardPosition::Bottom:
        return QRect(QPoint((width() - size.width()) / 2, height() - size.height()), size);
    case CardPosition::AsPlaced:
        break;
    }
    return m_card->geometry();
}

void BackdropView::show()
{
    // What is left of the tap that opened the backdrop (its move or release, or a double click)
    // must not reach the card: a wheel under the finger would turn. Until a new press lands on
    // the backdrop, the rest of a touch is dropped.
    if (!m_awaitingPress) {
        m_awaitingPress = true;
        qApp->installEventFilter(this);
    }
    TopLayer::place(this);
    backdropsOnScreen().removeAll(nullptr);
    backdropsOnScreen().append(this);
    QWidget::show();
    if (!m_card)
        return;
    const QRect rest = cardRestingFrame();
    if (m_position == CardPosition::Bottom) {
        m_card->setGeometry(rest.translated(0, rest.height()));
        Transition::animate(m_card, "geometry", rest, liftDuration);
    } else {
        m_card->setGeometry(rest);
        // A centred card is a dialog: its buttons stay above the keys its fields bring up.
        if (!m_keyboardClearance)
            m_keyboardClearance = KeyboardClearance::keep(m_card, KeyboardClearance::Way::Lift, kKeyboardGap);
        ViewAnimation::setAlpha(m_card, 0);
        Transition::animate(m_card->graphicsEffect(), "opacity", 1.0, liftDuration,
                            [card = m_card] { ViewAnimation::dropOpacityAtFullAlpha(card); });
    }
}

void BackdropView::dismiss(bool animated, std::function<void()> completion)
{
    if (m_dismissing)
        return;
    m_dismissing = true;
    backdropsOnScreen().removeAll(this);
    QPointer<BackdropView> self(this);
    auto finish = [self, completion] {
        if (!self)
            return;
        self->hide();
        emit self->dismissed();
        self->deleteLater();
        if (completion)
            completion();
    };
    if (!animated || !m_card) {
        finish();
        return;
    }
    if (m_position == CardPosition::Bottom)
        Transition::animate(m_card, "geometry", m_card->geometry().translated(0, m_card->height()), liftDuration, finish);
    else {
        ViewAnimation::setAlpha(m_card, ViewAnimation::alpha(m_card));
        Transition::animate(m_card->graphicsEffect(), "opacity", 0.0, liftDuration, finish);
    }
}

bool BackdropView::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_awaitingPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != this && !isAncestorOf(widget))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        stopAwaitingPress();
        return false;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

void BackdropView::stopAwaitingPress()
{
    if (!m_awaitingPress)
        return;
    m_awaitingPress = false;
    qApp->removeEventFilter(this);
}

QList<BackdropView*> BackdropView::shownBackdrops()
{
    QList<BackdropView*> list;
    for (const auto& b : backdropsOnScreen())
        if (b)
            list.append(b);
    return list;
}

void BackdropView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_dim);
}

// Presses and moves are taken here so nothing beneath ever sees them.
void BackdropView::mousePressEvent(QMouseEvent* event)
{
    m_pressedOutside = !(m_card && m_card->geometry().contains(event->position().toPoint()));
    event->accept();
}

void BackdropView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void BackdropView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool outside = !(m_card && m_card->geometry().contains(event->position().toPoint()));
    if (!m_pressedOutside || !outside || m_dismissing)
        return;
    m_pressedOutside = false;
    emit tappedOutside();
    if (m_dismissOnTap)
        dismiss();
}

void BackdropView::resizeEvent(QResizeEvent*)
{
    if (m_card && m_position != CardPosition::AsPlaced && !m_dismissing)
        m_card->setGeometry(cardRestingFrame());
}
