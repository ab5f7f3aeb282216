#include "platform/kit/BadgeView.h"

#include "platform/kit/Label.h"

#include <QLabel>
#include <QPainter>

BadgeView::BadgeView(const QColor& fill, const QFont& font, QWidget* parent)
    : QWidget(parent), m_fill(fill), m_label(new Label(this))
{
    setObjectName(QStringLiteral("badge"));
    m_label->setObjectName(QStringLiteral("badgeLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(font);
    m_label->setTextFormat(Qt::PlainText);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(palette);
}

void BadgeView::setText(const QString& text)
{
    m_label->setText(text);
    fitText();
}

QString BadgeView::text() const
{
    return m_label->text();
}

void BadgeView::fitText()
{
    // Room of a third of the height on each side, the same as a single digit has in its circle.
    const int padding = height() / 3;
    const int wanted = qMax(height(), m_label->fontMetrics().horizontalAdvance(m_label->text()) + 2 * padding);
    if (wanted == width())
        return;
    const int x = m_fixedEdge == FixedEdge::Right ? geometry().right() + 1 - wanted : this->x();
    setGeometry(x, y(), wanted, height());
}

void BadgeView::resizeEvent(QResizeEvent*)
{
    m_label->setGeometry(rect());
    // An owner that places the badge at its old size still gets a badge that holds its count.
    fitText();
}

void BadgeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    const qreal radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
