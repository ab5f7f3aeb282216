#pragma once

#include "platform/kit/DelegatePointer.h"
#include "platform/kit/KitDelegate.h"
#include "platform/sdk/LocationManager.h"
#include "ui/QuenvarBaseViewController.h"

class Button;
class MapView;

class LocationViewDelegate : public KitDelegate
{
public:
    virtual void sendLocationLatitude(double latitude, double longitude, const QString& address) = 0;
};

// The map page of the chat. In the send mode it locates the user, names the place and hands
// coordinate and name to its delegate on "发送"; in the show mode it shows a message's place.
class LocationViewController : public QuenvarBaseViewController, private LocationManagerDelegate
{
    Q_OBJECT
public:
    // The send mode.
    explicit LocationViewController(QWidget* parent = nullptr);
    // The show mode, on the coordinate.
    explicit LocationViewController(const GeoCoordinate& location, QWidget* parent = nullptr);
    ~LocationViewController() override;

    void setDelegate(LocationViewDelegate* delegate) { m_delegate = delegate; }
    bool isSendLocation() const { return m_isSendLocation; }
    GeoCoordinate currentLocationCoordinate() const { return m_current; }
    QString addressString() const { return m_addressString; }
    MapView* mapView() const { return m_mapView; }
    Button* sendButton() const { return m_sendButton; }

    void viewDidLoad() override;
    void sendLocation();
    void removeToLocation(const GeoCoordinate& coordinate);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void startLocation();
    void didUpdateLocations(LocationManager*, const QList<GeoPosition>& locations) override;
    void didFailWithError(LocationManager*, const QString&) override;
    void back();

    bool m_isSendLocation;
    GeoCoordinate m_current;
    QString m_addressString;
    DelegatePointer<LocationViewDelegate> m_delegate;
    MapView* m_mapView = nullptr;
    Button* m_sendButton = nullptr;
    LocationManager* m_locationManager = nullptr;
};
