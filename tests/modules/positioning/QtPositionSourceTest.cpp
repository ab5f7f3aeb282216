#include "modules/positioning/QtPositionSource.h"
#include "platform/sdk/LocationManager.h"

#include "support/DownloadTestHelpers.h"
#include "support/QtPrinters.h"
#include "support/RecordingLocationDelegate.h"

#include <QBuffer>
#include <QGeoPositionInfo>
#include <QNmeaPositionInfoSource>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using DownloadTestHelpers::waitUntil;

QByteArray nmea(const QByteArray& body)
{
    quint8 sum = 0;
    for (const char c : body)
        sum ^= quint8(c);
    return "$" + body + "*" + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

class QtSourceLocationManagerTest : public ::testing::Test
{
protected:
    void TearDown() override { LocationManager::setSourceFactory(nullptr); }
};

TEST_F(QtSourceLocationManagerTest, TakesTheFirstFixOfAnNmeaSourceAndStops)
{
    // Tiananmen Square: 39°54.900' N, 116°24.240' E.
    const QByteArray sentences = nmea("GPRMC,081836.00,A,3954.900,N,11624.240,E,0.0,0.0,130926,,,A")
                                 + nmea("GPRMC,081837.00,A,3954.910,N,11624.250,E,0.0,0.0,130926,,,A");
    LocationManager::setSourceFactory([sentences](QObject* parent) {
        auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode);
        auto* buffer = new QBuffer(source);
        buffer->setData(sentences);
        buffer->open(QIODevice::ReadOnly);
        source->setDevice(buffer);
        return new QtPositionSource(source, parent);
    });
    LocationManager manager;
    RecordingLocationDelegate delegate;
    delegate.onUpdate = [](LocationManager* m) { m->stopUpdatingLocation(); };
    manager.setDelegate(&delegate);
    manager.startUpdatingLocation();
    ASSERT_TRUE(waitUntil([&] { return !delegate.places.isEmpty(); }));
    QTest::qWait(1500);  // the second sentence's time passes
    ASSERT_EQ(delegate.places.size(), 1) << "no fix arrives after the stop";
    EXPECT_NEAR(delegate.places.first().latitude(), 39.915, 1e-6);
    EXPECT_NEAR(delegate.places.first().longitude(), 116.404, 1e-6);
    EXPECT_EQ(LocationManager::recordedCalls(), (QStringList{"start", "stop"}));
}

// A fix counts only with a valid place and a time; an invalid place carries no degrees, as the
// location page would otherwise centre its map on them.
TEST(QtPositionSourceTest, AFixKeepsItsPlaceAndTimeAndAnInvalidPlaceHasNoDegrees)
{
    const QDateTime when(QDate(2026, 9, 13), QTime(8, 18, 36), Qt::UTC);
    struct Case {
        QGeoPositionInfo info;
        bool valid;
        double latitude;  // NaN: none
    };
    const double none = std::nan("");
    const QList<Case> cases{
        {QGeoPositionInfo(QGeoCoordinate(39.915, 116.404), when), true, 39.915},
        {QGeoPositionInfo(QGeoCoordinate(39.915, 116.404, 44.0), when), true, 39.915},
        {QGeoPositionInfo(QGeoCoordinate(-90.0, 180.0), when), true, -90.0},
        {QGeoPositionInfo(QGeoCoordinate(39.915, 116.404), QDateTime()), false, 39.915},
        {QGeoPositionInfo(QGeoCoordinate(91.0, 116.404), when), false, none},
        {QGeoPositionInfo(), false, none},
    };
    for (const Case& c : cases) {
        const GeoPosition position = QtPositionSource::positionOf(c.info);
        const std::string name = QString::number(c.info.coordinate().latitude()).toStdString();
        EXPECT_EQ(position.isValid(), c.valid) << name;
        EXPECT_EQ(position.timestamp, c.info.timestamp()) << name;
        if (std::isnan(c.latitude)) {
            EXPECT_FALSE(position.coordinate.isValid()) << name;
            EXPECT_TRUE(std::isnan(position.coordinate.latitude()) && std::isnan(position.coordinate.longitude())) << name;
        } else {
            EXPECT_EQ(position.coordinate, GeoCoordinate(c.latitude, c.info.coordinate().longitude())) << name;
        }
    }
}

} // namespace
