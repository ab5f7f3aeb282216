#include "charts/ChartPagingStrip.h"

#include <QMouseEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kSettleMs = 220;
// A flick this fast turns the page however short it was.
constexpr double kFlickVelocity = 0.5;
constexpr double kTurnShare = 0.2;
} // namespace

ChartPagingStrip::ChartPagingStrip(QWidget* parent) : QWidget(parent), m_content(new QWidget(this))
{
    m_content->setObjectName(QStringLiteral("contentView"));
    m_clock.start();
}

void ChartPagingStrip::setContentWidth(double width)
{
    m_contentWidth = width;
    place();
}

double ChartPagingStrip::maxOffset() const
{
    return std::max(0.0, m_contentWidth - width());
}

bool ChartPagingStrip::isSettling() const
{
    return m_settle && m_settle->state() == QAbstractAnimation::Running;
}

void ChartPagingStrip::setContentOffsetX(double x)
{
    if (m_settle)
        m_settle->stop();
    const double clamped = std::clamp(x, 0.0, maxOffset());
    // Giving a strip the offset it has reports nothing, so strips that follow each other stop.
    if (clamped == m_offsetX)
        return;
    m_offsetX = clamped;
    place();
    if (m_delegate)
        m_delegate->stripDidScroll(this);
}

double ChartPagingStrip::settleOffset(double startOffset, double offset, double velocity, double page, double maxOffset)
{
    if (page <= 0)
        return 0;
    const double startPage = std::round(startOffset / page);
    const double moved = (offset - startOffset) / page;
    double target = startPage;
    if (moved >= kTurnShare || (moved > 0 && velocity > kFlickVelocity))
        target = startPage + std::max(1.0, std::round(moved));
    else if (moved <= -kTurnShare || (moved < 0 && velocity < -kFlickVelocity))
        target = startPage - std::max(1.0, std::round(-moved));
    return std::clamp(target * page, 0.0, maxOffset);
}

void ChartPagingStrip::settleTo(double x)
{
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(m_offsetX);
    animation->setEndValue(x);
    animation->setDuration(kSettleMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double v = value.toDouble();
        if (v == m_offsetX)
            return;
        m_offsetX = v;
        place();
        if (m_delegate)
            m_delegate->stripDidScroll(this);
    });
    connect(animation, &QVariantAnimation::finished, this, [this] {
        if (m_delegate)
            m_delegate->stripDidEndDecelerating(this);
    });
    m_settle = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ChartPagingStrip::mousePressEvent(QMouseEvent* event)
{
    if (m_settle)
        m_settle->stop();
    m_dragging = true;
    m_pressX = event->position().x();
    m_pressOffset = m_offsetX;
    m_lastX = m_prevX = m_pressX;
    m_lastT = m_prevT = m_clock.elapsed();
    event->accept();
}

void ChartPagingStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    m_prevX = m_lastX;
    m_prevT = m_lastT;
    m_lastX = event->position().x();
    m_lastT = m_clock.elapsed();
    const double x = std::clamp(m_pressOffset - (m_lastX - m_pressX), 0.0, maxOffset());
    if (x != m_offsetX) {
        m_offsetX = x;
        place();
        if (m_delegate)
            m_delegate->stripDidScroll(this);
    }
    event->accept();
}

void ChartPagingStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    event->accept();
    const double dt = double(std::max<qint64>(1, m_lastT - m_prevT));
    // The content moves opposite to the finger.
    const double velocity = -(m_lastX - m_prevX) / dt;
    if (m_delegate)
        m_delegate->stripWillEndDragging(this, velocity);
    settleTo(settleOffset(m_pressOffset, m_offsetX, velocity, width(), maxOffset()));
}

void ChartPagingStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ChartPagingStrip::place()
{
    m_content->setGeometry(qRound(-m_offsetX), 0, std::max(qRound(m_contentWidth), width()), height());
}
