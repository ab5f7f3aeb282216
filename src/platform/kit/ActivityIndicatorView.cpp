#include "platform/kit/ActivityIndicatorView.h"

#include <QPainter>
#include <QTimer>

ActivityIndicatorView::ActivityIndicatorView(const QColor& color, QWidget* parent)
    : QWidget(parent), m_color(color), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("activityIndicator"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(20, 20);
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % spokes;
        update();
    });
    hide();
}

void ActivityIndicatorView::startAnimating()
{
    m_timer->start();
    show();
}

void ActivityIndicatorView::stopAnimating()
{
    m_timer->stop();
    hide();
}

bool ActivityIndicatorView::isAnimating() const
{
    return m_timer->isActive();
}

void ActivityIndicatorView::paintSpokes(QPainter& painter, QPointF centre, qreal side, const QColor& color, int step)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    const qreal outer = side * 0.5;
    const qreal inner = side * 0.25;
    for (int i = 0; i < spokes; ++i) {
        const int age = (step - i + spokes) % spokes;
        QColor spoke = color;
        spoke.setAlphaF(color.alphaF() * (1.0 - age * 0.78 / spokes));
        painter.setPen(QPen(spoke, qMax<qreal>(1.5, side * 0.08), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer));
        painter.rotate(360.0 / spokes);
    }
    painter.restore();
}

void ActivityIndicatorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSpokes(painter, QRectF(rect()).center(), qMin(width(), height()), m_color, m_step);
}
