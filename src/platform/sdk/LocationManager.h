#pragma once

#include "platform/sdk/GeoPosition.h"
#include "platform/sdk/PositionSource.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class LocationManager;

// Hears a location manager. Both calls arrive on the main thread.
class LocationManagerDelegate
{
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void didUpdateLocations(LocationManager*, const QList<GeoPosition>&) {}
    virtual void didFailWithError(LocationManager*, const QString&) {}
};

// The phone's location manager. The source is the "sim-location" setting ("latitude,longitude":
// that fixed place), else the system's default source from the positioning module; without either,
// starting fails at once with an error (the screens' no-location path). Tests give their own
// source through setSourceFactory.
class LocationManager : public QObject
{
    Q_OBJECT
public:
    using SourceFactory = std::function<PositionSource*(QObject* parent)>;

    explicit LocationManager(QObject* parent = nullptr);
    ~LocationManager() override;

    // Not owned.
    void setDelegate(LocationManagerDelegate* delegate) { m_delegate = delegate; }
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return m_updating; }

    // The fixed place of the "sim-location" setting; invalid when unset or unreadable.
    static GeoCoordinate simulatedLocation();
    // Null restores the default.
    static void setSourceFactory(SourceFactory factory);

    // What managers were asked to do, in order: "start" and "stop" (for tests).
    static QStringList recordedCalls();

private:
    void positionArrived(const GeoPosition& position);
    void failed(const QString& error);
    PositionSource* source();

    LocationManagerDelegate* m_delegate = nullptr;
    QPointer<PositionSource> m_source;
    bool m_sourceMade = false;
    bool m_updating = false;
};
