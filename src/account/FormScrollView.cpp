#include "account/FormScrollView.h"

#include <QMouseEvent>
#include <QPropertyAnimation>

FormScrollView::FormScrollView(QWidget* parent) : QWidget(parent), m_content(new QWidget(this))
{
    m_content->setObjectName(QStringLiteral("formContent"));
}

void FormScrollView::setContentOffset(const QPoint& offset, int animationMilliseconds)
{
    m_offset = offset;
    const QPoint target = -offset;
    if (animationMilliseconds <= 0) {
        m_content->move(target);
        return;
    }
    auto* slide = new QPropertyAnimation(m_content, "pos", m_content);
    slide->setDuration(animationMilliseconds);
    slide->setEndValue(target);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void FormScrollView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_content->resize(size());
}

void FormScrollView::mousePressEvent(QMouseEvent* event)
{
    // Controls take their own presses; one on the bare form or a picture ends up here.
    event->accept();
    emit tapped();
}
