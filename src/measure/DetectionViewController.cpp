#include "measure/DetectionViewController.h"

#include "scale/BLEAPI.h"

DetectionViewController::DetectionViewController(BLEAPI* ble, QWidget* parent)
    : QuenvarBaseViewController(parent), m_ble(ble ? ble : BLEAPI::defaultBLEAPI())
{
    setObjectName(QStringLiteral("DetectionViewController"));
    setTitle(QStringLiteral("体检"));
    m_ble->setBleapiDelegate(this);
}

DetectionViewController::~DetectionViewController()
{
    if (m_ble && m_ble->bleapiDelegate() == this)
        m_ble->setBleapiDelegate(nullptr);
}

void DetectionViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setStyleSheet(QStringLiteral("background-color: white;"));
}

void DetectionViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    m_ble->setBleapiDelegate(this);
    m_ble->setCurrentView(true);
    TryToConnectBLE();
}

void DetectionViewController::viewWillDisappear(bool animated)
{
    QuenvarBaseViewController::viewWillDisappear(animated);
    if (m_ble->bleapiDelegate() == this)
        m_ble->setBleapiDelegate(nullptr);
    m_ble->setCurrentView(false);
    m_ble->disconnectBLE();
}

void DetectionViewController::TryToConnectBLE()
{
    m_ble->connectBLE();
}

void DetectionViewController::GetBLEData(const std::optional<QStringList>&, int) {}
void DetectionViewController::GetBLEData20(const std::optional<QStringList>&, int) {}
void DetectionViewController::getBLEData12(const QStringList&, int) {}
void DetectionViewController::getBLEData12New(const QStringList&, int) {}
void DetectionViewController::notifyDiscoverDeviceWithBindedFlag(int) {}
