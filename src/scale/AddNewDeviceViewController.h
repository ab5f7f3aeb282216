#pragma once

#include "scale/rules/BLEAPIDelegateForAddNewDevice.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

class BLEAPI;
class Button;
class ImageView;

// An older way to add a scale: it keeps the scale link searching, and a tap on its bind button
// adds the scale the link reported to the bound list, without asking the server. Nothing in the
// app opens it, and the link reports no scale to it; binding is the bind page's job.
class AddNewDeviceViewController : public QuenvarBaseViewController, public BLEAPIDelegateForAddNewDevice
{
    Q_OBJECT
public:
    explicit AddNewDeviceViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // An empty dictionary means no scale any more.
    void getNewDevice(const QVariantMap& device) override;
    void add();
    void back();

    // How long the hint under a tap without a scale stays (2.0 s).
    static void setHintMilliseconds(int milliseconds);

    QVariantList deviceArray() const { return m_deviceArray; }
    bool hasReportedScale() const { return m_flag == 1; }
    ImageView* hintImageView() const { return m_signImageView; }

private:
    void dismissSign();

    BLEAPI* m_ble;
    Button* m_bindButton = nullptr;
    int m_flag = 0;
    QPointer<ImageView> m_signImageView;
    QVariantMap m_newDevice;
    QVariantList m_deviceArray;
};
