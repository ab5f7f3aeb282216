#pragma once

#include "app/QuenvarBaseViewController.h"
#include "scale/BLEAPI.h"
#include "scale/BLEAPIDelegate.h"

#include <QPointer>


// The measuring screen, the first tab. It is the scale link's listener: every reading and link
// event of the connected scale arrives here and is handed to the intake.
class DetectionViewController : public QuenvarBaseViewController, public BLEAPIDelegate
{
    Q_OBJECT
public:
    // The shared link unless a test passes its own.
    explicit DetectionViewController(BLEAPI* ble = nullptr, QWidget* parent = nullptr);
    ~DetectionViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // BLEAPIDelegate.
    void GetBLEData(const std::optional<QStringList>& data, int type) override;
    void GetBLEData20(const std::optional<QStringList>& data, int type) override;
    void getBLEData12(const QStringList& data, int type) override;
    void getBLEData12New(const QStringList& data, int type) override;
    void notifyDiscoverDeviceWithBindedFlag(int flag) override;

    BLEAPI* ble() const { return m_ble; }

    // Stops the waiting animation and asks the link to connect to the chosen scale.
    void TryToConnectBLE();

private:
    QPointer<BLEAPI> m_ble;
};
