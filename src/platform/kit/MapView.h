#pragma once

#include <QWidget>

#include <optional>

// A place on the map, in degrees.
struct MapCoordinate {
    double latitude = 0;
    double longitude = 0;

    bool operator==(const MapCoordinate& other) const
    {
        return latitude == other.latitude && longitude == other.longitude;
    }
};

// A map without tiles (no map service is reachable here): a plain drawing of the region shown,
// with a grid every thousandth of a degree, the one pin, and the pin's coordinates and caption
// at the bottom.
class MapView : public QWidget
{
    Q_OBJECT
public:
    explicit MapView(QWidget* parent = nullptr);

    void setRegion(const MapCoordinate& centre, double latitudeSpan, double longitudeSpan, bool animated = false);
    MapCoordinate centre() const { return m_centre; }
    double latitudeSpan() const { return m_latitudeSpan; }
    double longitudeSpan() const { return m_longitudeSpan; }

    // The map's one pin; moving it never makes a second one.
    void setPin(const std::optional<MapCoordinate>& pin);
    std::optional<MapCoordinate> pin() const { return m_pin; }
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    // Where the pin stands on the widget, when it lies inside the region.
    std::optional<QPointF> pinPoint() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF project(const MapCoordinate& coordinate) const;

    MapCoordinate m_centre;
    double m_latitudeSpan = 0.01;
    double m_longitudeSpan = 0.01;
    std::optional<MapCoordinate> m_pin;
    QString m_caption;
};
