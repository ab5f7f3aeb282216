#include "platform/kit/ScoreBarView.h"

#include "platform/kit/Transition.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

ScoreBarView::ScoreBarView(int numberOfImages, const QImage& back, const QImage& fore, QWidget* parent)
    : QWidget(parent), m_count(std::max(1, numberOfImages)), m_back(back), m_fore(fore)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ScoreBarView::setScore(qreal score, bool animated)
{
    m_score = std::clamp(score, 0.0, 1.0);
    if (m_slide)
        m_slide->stop();
    const int duration = animated ? Transition::duration(animationMilliseconds) : 0;
    if (duration <= 0) {
        m_shown = m_score;
        update();
        return;
    }
    auto* slide = new QVariantAnimation(this);
    slide->setDuration(duration);
    slide->setStartValue(m_shown);
    slide->setEndValue(m_score);
    connect(slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.toReal();
        update();
    });
    m_slide = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ScoreBarView::drawRow(QPainter& painter, const QImage& image) const
{
    if (image.isNull())
        return;
    const qreal cell = qreal(width()) / m_count;
    for (int i = 0; i < m_count; ++i) {
        QSizeF size = image.size();
        size.scale(cell, height(), Qt::KeepAspectRatio);
        const QRectF place(cell * i + (cell - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                           size.height());
        painter.drawImage(place, image);
    }
}

void ScoreBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawRow(painter, m_back);
    painter.setClipRect(QRectF(0, 0, filledWidth(), height()));
    drawRow(painter, m_fore);
}
