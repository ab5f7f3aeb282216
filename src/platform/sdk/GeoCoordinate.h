#pragma once

#include <QtGlobal>

#include <limits>

// A place on the globe in degrees. A latitude outside -90..90 or a longitude outside -180..180
// makes an invalid coordinate, whose degrees are both NaN (as the phone's and Qt's are).
class GeoCoordinate
{
public:
    GeoCoordinate() = default;
    GeoCoordinate(double latitude, double longitude)
    {
        if (latitude >= -90.0 && latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0) {
            m_latitude = latitude;
            m_longitude = longitude;
        }
    }

    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }
    bool isValid() const { return !qIsNaN(m_latitude); }

    friend bool operator==(const GeoCoordinate& a, const GeoCoordinate& b)
    {
        return sameDegrees(a.m_latitude, b.m_latitude) && sameDegrees(a.m_longitude, b.m_longitude);
    }
    friend bool operator!=(const GeoCoordinate& a, const GeoCoordinate& b) { return !(a == b); }

private:
    static bool sameDegrees(double a, double b)
    {
        return a == b || (qIsNaN(a) && qIsNaN(b));
    }

    double m_latitude = std::numeric_limits<double>::quiet_NaN();
    double m_longitude = std::numeric_limits<double>::quiet_NaN();
};
