#include "platform/kit/ScrollIndicators.h"

#include "platform/kit/ScrollView.h"
#include "platform/kit/Transition.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>

#include <algorithm>

namespace {
// One bar along an axis: its start and length in the view, or a length of zero when the
// content does not move along it. Pulled past an edge, the bar shrinks by the pull.
struct BarSpan {
    int start = 0;
    int length = 0;
};

BarSpan barSpan(qreal offset, qreal minimum, qreal maximum, qreal viewLength, qreal track)
{
    const qreal range = maximum - minimum;
    if (range <= 0 || track <= 0)
        return {};
    const qreal contentLength = range + viewLength;
    qreal length = std::max(qreal(ScrollIndicators::minimumLength), track * viewLength / contentLength);
    const qreal overshoot = offset < minimum ? minimum - offset : (offset > maximum ? offset - maximum : 0);
    length = std::max(qreal(ScrollIndicators::thickness * 2), length - overshoot);
    length = std::min(length, track);
    const qreal share = std::clamp((offset - minimum) / range, qreal(0), qreal(1));
    return {qRound(share * (track - length)), qRound(length)};
}
} // namespace

ScrollIndicators::ScrollIndicators(ScrollView* view)
    : ScrollIndicators(view, [view] {
          return Position{view->contentOffset(), view->minimumContentOffset(), view->maximumContentOffset(), view->rect()};
      })
{
}

ScrollIndicators::ScrollIndicators(QAbstractScrollArea* area)
    : ScrollIndicators(area, [area] {
          const QScrollBar* across = area->horizontalScrollBar();
          const QScrollBar* down = area->verticalScrollBar();
          return Position{QPointF(across->value(), down->value()), QPointF(across->minimum(), down->minimum()),
                          QPointF(across->maximum(), down->maximum()), area->viewport()->geometry()};
      })
{
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] { contentMoved(); });
        connect(bar, &QScrollBar::rangeChanged, this, [this] { update(); });
    }
}

ScrollIndicators::ScrollIndicators(QWidget* host, std::function<Position()> position)
    : QWidget(host), m_position(std::move(position))
{
    setObjectName(QStringLiteral("scrollIndicators"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_linger.setSingleShot(true);
    m_linger.setInterval(lingerMs);
    connect(&m_linger, &QTimer::timeout, this, [this] { fadeOut(); });
    hide();
}

void ScrollIndicators::setShowsVertical(bool shows)
{
    m_showsVertical = shows;
    update();
}

void ScrollIndicators::setShowsHorizontal(bool shows)
{
    m_showsHorizontal = shows;
    update();
}

bool ScrollIndicators::verticalBarShown() const
{
    const Position at = m_position();
    return m_showsVertical && at.maximum.y() > at.minimum.y();
}

bool ScrollIndicators::horizontalBarShown() const
{
    const Position at = m_position();
    return m_showsHorizontal && at.maximum.x() > at.minimum.x();
}

QRect ScrollIndicators::verticalBar() const
{
    if (!m_showsVertical)
        return {};
    const Position at = m_position();
    const QRect view = at.viewport;
    // Leaves the corner to the other bar.
    const int track = view.height() - 2 * edgeGap - (horizontalBarShown() ? thickness + edgeGap : 0);
    const BarSpan span = barSpan(at.offset.y(), at.minimum.y(), at.maximum.y(), view.height(), track);
    if (span.length <= 0)
        return {};
    return QRect(view.right() + 1 - edgeGap - thickness, view.top() + edgeGap + span.start, thickness, span.length);
}

QRect ScrollIndicators::horizontalBar() const
{
    if (!m_showsHorizontal)
        return {};
    const Position at = m_position();
    const QRect view = at.viewport;
    const int track = view.width() - 2 * edgeGap - (verticalBarShown() ? thickness + edgeGap : 0);
    const BarSpan span = barSpan(at.offset.x(), at.minimum.x(), at.maximum.x(), view.width(), track);
    if (span.length <= 0)
        return {};
    return QRect(view.left() + edgeGap + span.start, view.bottom() + 1 - edgeGap - thickness, span.length, thickness);
}

void ScrollIndicators::setOpacity(qreal opacity)
{
    m_opacity = std::clamp(opacity, qreal(0), qreal(1));
    setVisible(m_opacity > 0);
    update();
}

void ScrollIndicators::contentMoved()
{
    if (m_fade)
        m_fade->stop();
    if (verticalBar().isEmpty() && horizontalBar().isEmpty())
        return;
    if (!isVisible()) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    setOpacity(1);
    if (m_held)
        m_linger.stop();
    else
        m_linger.start();
}

void ScrollIndicators::setHeld(bool held)
{
    m_held = held;
    if (held)
        m_linger.stop();
    else if (m_opacity > 0)
        m_linger.start();
}

void ScrollIndicators::fadeOut()
{
    if (m_held)
        return;
    if (!m_fade) {
        m_fade = new QPropertyAnimation(this, "opacity", this);
        m_fade->setEndValue(0.0);
    }
    m_fade->stop();
    m_fade->setDuration(Transition::duration(fadeMs));
    m_fade->start();
}

void ScrollIndicators::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(m_opacity);
    // Dark and half see-through, so the content stays readable beneath.
    painter.setBrush(QColor(0, 0, 0, 110));
    const qreal radius = thickness / 2.0;
    for (const QRect& bar : {verticalBar(), horizontalBar()}) {
        if (!bar.isEmpty())
            painter.drawRoundedRect(QRectF(bar), radius, radius);
    }
}
