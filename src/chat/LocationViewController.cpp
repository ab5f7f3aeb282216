#include "chat/LocationViewController.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/MapView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/StyleTokens.h"
#include "platform/kit/TextHint.h"
#include "platform/sdk/ReverseGeocoder.h"
#include "ui/BarButtonItemFactory.h"

#include <QPointer>
#include <QResizeEvent>

namespace {

const double kRegionSpan = 0.01;
const QColor kSendColour(32, 134, 158);

} // namespace

LocationViewController::LocationViewController(QWidget* parent)
    : QuenvarBaseViewController(parent), m_isSendLocation(true)
{
    setObjectName(QStringLiteral("locationViewController"));
}

LocationViewController::LocationViewController(const GeoCoordinate& location, QWidget* parent)
    : QuenvarBaseViewController(parent), m_isSendLocation(false), m_current(location)
{
    setObjectName(QStringLiteral("locationViewController"));
}

LocationViewController::~LocationViewController()
{
    if (m_locationManager)
        m_locationManager->stopUpdatingLocation();
}

void LocationViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("位置信息"));
    QPointer<LocationViewController> self(this);
    navigationItem()->setLeftBarButtonItem(
        BarButtonItemFactory::barButtonItemWithImageName(QStringLiteral("back.png"), this, [self] {
            if (self)
                self->back();
        }));

    m_mapView = new MapView(this);
    m_mapView->setGeometry(rect());
    m_mapView->show();

    if (m_isSendLocation) {
        m_sendButton = new Button;
        m_sendButton->setObjectName(QStringLiteral("sendLocationButton"));
        m_sendButton->setFixedSize(60, 44);
        m_sendButton->setTitle(QStringLiteral("发送"));
        m_sendButton->setTitleFont(StyleTokens::font(16));
        m_sendButton->setTitleColor(kSendColour);
        m_sendButton->setTitleColor(Qt::white, Button::State::Highlighted);
        m_sendButton->setTitleColor(QColor(kSendColour.red(), kSendColour.green(), kSendColour.blue(), 110),
                                    Button::State::Disabled);
        m_sendButton->setEnabled(false);
        connect(m_sendButton, &Button::clicked, this, &LocationViewController::sendLocation);
        navigationItem()->setRightBarButtonItem(new BarButtonItem(m_sendButton, this));
        startLocation();
        m_locationManager = new LocationManager(this);
        m_locationManager->setDelegate(this);
        m_locationManager->startUpdatingLocation();
    } else {
        removeToLocation(m_current);
    }
}

void LocationViewController::resizeEvent(QResizeEvent* event)
{
    QuenvarBaseViewController::resizeEvent(event);
    if (m_mapView)
        m_mapView->setGeometry(rect());
}

void LocationViewController::startLocation()
{
    if (m_sendButton)
        m_sendButton->setEnabled(false);
    ProgressHUD::showHUDAddedTo(this, true, QStringLiteral("正在定位..."));
}

void LocationViewController::didUpdateLocations(LocationManager*, const QList<GeoPosition>& locations)
{
    for (const GeoPosition& update : locations) {
        const GeoCoordinate coordinate = update.coordinate;
        // The page may close before the answer comes: the completion holds it weakly.
        QPointer<LocationViewController> self(this);
        ReverseGeocoder::reverseGeocodeLocation(
            coordinate, [self, coordinate](const QList<Placemark>& placemarks, const QString& error) {
                if (!self || !error.isEmpty() || placemarks.isEmpty())
                    return;
                // A place without a name goes out as an empty address, never as none.
                self->m_addressString = placemarks.first().name.isNull() ? QStringLiteral("") : placemarks.first().name;
                self->removeToLocation(coordinate);
            });
    }
}

void LocationViewController::didFailWithError(LocationManager*, const QString&)
{
    TextHint::show(QStringLiteral("定位失败"));
}

void LocationViewController::removeToLocation(const GeoCoordinate& coordinate)
{
    ProgressHUD::hideHUDForView(this, true);
    m_current = coordinate;
    const MapCoordinate place{coordinate.latitude(), coordinate.longitude()};
    m_mapView->setRegion(place, kRegionSpan, kRegionSpan, true);
    if (m_sendButton)
        m_sendButton->setEnabled(true);
    m_mapView->setPin(place);
    m_mapView->setCaption(m_addressString);
}

void LocationViewController::sendLocation()
{
    if (LocationViewDelegate* delegate = m_delegate)
        delegate->sendLocationLatitude(m_current.latitude(), m_current.longitude(), m_addressString);
    back();
}

void LocationViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
