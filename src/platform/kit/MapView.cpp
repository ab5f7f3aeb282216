#include "platform/kit/MapView.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor kLand(242, 239, 233);
const QColor kGrid(222, 217, 206);
const QColor kRoad(255, 255, 255);
const QColor kPin(226, 62, 51);
const double kGridDegrees = 0.001;

} // namespace

MapView::MapView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mapView"));
}

void MapView::setRegion(const MapCoordinate& centre, double latitudeSpan, double longitudeSpan, bool)
{
    m_centre = centre;
    m_latitudeSpan = latitudeSpan > 0 ? latitudeSpan : 0.01;
    m_longitudeSpan = longitudeSpan > 0 ? longitudeSpan : 0.01;
    update();
}

void MapView::setPin(const std::optional<MapCoordinate>& pin)
{
    m_pin = pin;
    update();
}

void MapView::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

QPointF MapView::project(const MapCoordinate& coordinate) const
{
    const double x = (coordinate.longitude - m_centre.longitude) / m_longitudeSpan * width() + width() / 2.0;
    const double y = (m_centre.latitude - coordinate.latitude) / m_latitudeSpan * height() + height() / 2.0;
    return QPointF(x, y);
}

std::optional<QPointF> MapView::pinPoint() const
{
    if (!m_pin)
        return std::nullopt;
    const QPointF point = project(*m_pin);
    if (!QRectF(rect()).contains(point))
        return std::nullopt;
    return point;
}

void MapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kLand);
    painter.setRenderHint(QPainter::Antialiasing);

    // Grid lines at whole thousandths of a degree, every fifth drawn as a road.
    const double west = m_centre.longitude - m_longitudeSpan / 2;
    const double north = m_centre.latitude + m_latitudeSpan / 2;
    const int firstColumn = int(std::ceil(west / kGridDegrees));
    const int columns = int(m_longitudeSpan / kGridDegrees) + 1;
    for (int i = 0; i <= columns && columns < 400; ++i) {
        const int line = firstColumn + i;
        const double x = project({m_centre.latitude, line * kGridDegrees}).x();
        painter.setPen(QPen(line % 5 == 0 ? kRoad : kGrid, line % 5 == 0 ? 4 : 1));
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
    const int firstRow = int(std::floor(north / kGridDegrees));
    const int rows = int(m_latitudeSpan / kGridDegrees) + 1;
    for (int i = 0; i <= rows && rows < 400; ++i) {
        const int line = firstRow - i;
        const double y = project({line * kGridDegrees, m_centre.longitude}).y();
        painter.setPen(QPen(line % 5 == 0 ? kRoad : kGrid, line % 5 == 0 ? 4 : 1));
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    }

    if (const std::optional<QPointF> point = pinPoint()) {
        QPainterPath drop;
        const QPointF tip = *point;
        drop.moveTo(tip);
        drop.cubicTo(tip + QPointF(-4, -10), tip + QPointF(-11, -16), tip + QPointF(-11, -24));
        drop.arcTo(QRectF(tip.x() - 11, tip.y() - 35, 22, 22), 180, -180);
        drop.cubicTo(tip + QPointF(11, -16), tip + QPointF(4, -10), tip);
        painter.setPen(QPen(QColor(150, 30, 25), 1));
        painter.setBrush(kPin);
        painter.drawPath(drop);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(tip.x(), tip.y() - 24), 4, 4);
    }

    if (m_pin) {
        QFont font = this->font();
        font.setPixelSize(12);
        painter.setFont(font);
        const QString coordinates = QStringLiteral("%1, %2")
                                        .arg(QString::number(m_pin->latitude, 'f', 5), QString::number(m_pin->longitude, 'f', 5));
        const QString text = m_caption.isEmpty() ? coordinates : m_caption + QLatin1Char('\n') + coordinates;
        const QRectF box(10, height() - 56, width() - 20, 46);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 230));
        painter.drawRoundedRect(box, 6, 6);
        painter.setPen(QColor(60, 60, 60));
        painter.drawText(box.adjusted(8, 4, -8, -4), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
    }
}
