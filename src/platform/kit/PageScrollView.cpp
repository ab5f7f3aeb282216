#include "platform/kit/PageScrollView.h"

#include <QMouseEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kSettleMs = 250;
}

PageScrollView::PageScrollView(QWidget* parent) : QWidget(parent), m_content(new QWidget(this))
{
    m_content->setObjectName(QStringLiteral("contentView"));
}

void PageScrollView::setContentSize(const QSize& size)
{
    m_contentSize = size;
    layoutContent();
}

bool PageScrollView::isDecelerating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

qreal PageScrollView::maxOffsetX() const
{
    return std::max(0, m_contentSize.width() - width());
}

void PageScrollView::applyOffset(qreal x)
{
    const qreal clamped = std::clamp(x, 0.0, maxOffsetX());
    if (clamped == m_offset.x())
        return;
    m_offset.setX(clamped);
    layoutContent();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

void PageScrollView::setContentOffset(const QPointF& offset, bool animated)
{
    if (m_animation)
        m_animation->stop();
    if (!animated) {
        applyOffset(offset.x());
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(m_offset.x());
    animation->setEndValue(std::clamp(offset.x(), 0.0, maxOffsetX()));
    animation->setDuration(kSettleMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyOffset(value.toReal()); });
    connect(animation, &QVariantAnimation::finished, this, [this] {
        if (m_delegate)
            m_delegate->scrollViewDidEndDecelerating(this);
    });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PageScrollView::mousePressEvent(QMouseEvent* event)
{
    if (m_animation)
        m_animation->stop();
    m_dragging = true;
    m_pressX = event->position().x();
    m_pressOffsetX = m_offset.x();
    event->accept();
}

void PageScrollView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    applyOffset(m_pressOffsetX - (event->position().x() - m_pressX));
    event->accept();
}

void PageScrollView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    event->accept();
    if (m_paging)
        settle();
}

void PageScrollView::settle()
{
    const qreal page = width();
    if (page <= 0)
        return;
    const qreal startPage = std::round(m_pressOffsetX / page);
    const qreal moved = (m_offset.x() - m_pressOffsetX) / page;
    qreal target = startPage;
    if (moved >= pageTurnShare)
        target = startPage + std::max(1.0, std::round(moved));
    else if (moved <= -pageTurnShare)
        target = startPage - std::max(1.0, std::round(-moved));
    setContentOffset(QPointF(target * page, 0), true);
}

void PageScrollView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void PageScrollView::layoutContent()
{
    const QSize size(std::max(m_contentSize.width(), width()), std::max(m_contentSize.height(), height()));
    m_content->setGeometry(qRound(-m_offset.x()), qRound(-m_offset.y()), size.width(), size.height());
}
