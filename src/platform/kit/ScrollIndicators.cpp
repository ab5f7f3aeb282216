#include "platform/kit/ScrollIndicators.h"

#include "platform/kit/ScrollView.h"
#include "platform/kit/Transition.h"

#include <QPainter>
#include <QPropertyAnimation>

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

ScrollIndicators::ScrollIndicators(ScrollView* view) : QWidget(view), m_view(view)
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
    return m_showsVertical && m_view->maximumContentOffset().y() > m_view->minimumContentOffset().y();
}

bool ScrollIndicators::horizontalBarShown() const
{
    return m_showsHorizontal && m_view->maximumContentOffset().x() > m_view->minimumContentOffset().x();
}

QRect ScrollIndicators::verticalBar() const
{
    if (!m_showsVertical)
        return {};
    // Leaves the corner to the other bar.
    const int track = m_view->height() - 2 * edgeGap - (horizontalBarShown() ? thickness + edgeGap : 0);
    const BarSpan span = barSpan(m_view->contentOffset().y(), m_view->minimumContentOffset().y(),
                                 m_view->maximumContentOffset().y(), m_view->height(), track);
    if (span.length <= 0)
        return {};
    return QRect(m_view->width() - edgeGap - thickness, edgeGap + span.start, thickness, span.length);
}

QRect ScrollIndicators::horizontalBar() const
{
    if (!m_showsHorizontal)
        return {};
    const int track = m_view->width() - 2 * edgeGap - (verticalBarShown() ? thickness + edgeGap : 0);
    const BarSpan span = barSpan(m_view->contentOffset().x(), m_view->minimumContentOffset().x(),
                                 m_view->maximumContentOffset().x(), m_view->width(), track);
    if (span.length <= 0)
        return {};
    return QRect(edgeGap + span.start, m_view->height() - edgeGap - thickness, span.length, thickness);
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
        setGeometry(m_view->rect());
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
