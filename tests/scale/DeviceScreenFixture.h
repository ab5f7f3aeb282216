#pragma once

#include "platform/ble/SimulatedBleCentral.h"
#include "platform/ble/SimulatedScale.h"
#include "platform/kit/Window.h"
#include "scale/rules/BLEAPI.h"
#include "scale/rules/BLEAPIDelegate.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QPointer>
#include <QVariantList>

#include <gtest/gtest.h>

#include <memory>

class BindDeviceViewController;

// Stands for the measuring screen as the link's listener.
class RecordingMeasuringListener : public BLEAPIDelegate
{
public:
    void GetBLEData(const std::optional<QStringList>&, int type) override { events << type; }
    void GetBLEData20(const std::optional<QStringList>&, int type) override { events << type; }
    void getBLEData12(const QStringList&, int type) override { events << type; }
    void getBLEData12New(const QStringList&, int type) override { events << type; }
    void notifyDiscoverDeviceWithBindedFlag(int flag) override { flags << flag; }

    QList<int> events;
    QList<int> flags;
};

// The device screens in a real window: the shared scale link over a simulated central with
// scales around it, and the real API client talking to a scripted server on loopback. The
// account owner is signed in with a complete profile, so the link reports the scales it sees.
class DeviceScreenFixture : public ::testing::Test
{
protected:
    static constexpr const char* kSession = "s3ss10n";
    static constexpr const char* kOwnerServerId = "1024";
    static constexpr const char* kSavePath = "/api/v5/commons/save_device.json";
    static constexpr const char* kDeletePath = "/api/v5/commons/delete_device.json";
    static constexpr const char* kTypePath = "/api/v5/commons/get_scale_type_for_mac.json";
    // The "charmingRed.png" theme, far from white and from the halos' blue.
    static const QColor kTheme;

    void SetUp() override;
    void TearDown() override;

    // A scale in range of the phone, advertising with this signal strength.
    SimulatedScale* addScale(const QString& model, const QString& address, int rssi = -60);
    // Every scale in range advertises once while the link scans.
    void advertise();

    // A bound entry at the end of the stored list.
    static void bind(const QString& address, const QString& scaleType, const QString& demo = QString(),
                     const QString& createdAt = QStringLiteral("2024-03-01 10:00:00"));
    static void choose(const QString& address);
    static QString chosen();
    static QVariantList boundScales();
    static QStringList boundAddresses();

    // A stack whose root is a plain opener screen, made the window's root and shown.
    QuenvarBaseUINavigationController* showOpener();
    // The bind page pushed over the opener, shown and searching.
    BindDeviceViewController* openBindPage(int fromControllerType);
    ViewController* topScreen() const;

    // The server's record of a saved scale.
    static QVariantMap savedDevice(const QString& mac, int scaleType, const QString& demo = QString(),
                                   int actualScaleType = -1);
    // Requests the server received on one path.
    QList<RecordedRequest> requestsTo(const QString& path) const;

    static QString alertMessage() { return TestUi::alertMessage(); }
    static QStringList alertMessages() { return TestUi::alertMessages(); }
    static void dismissAlerts() { TestUi::dismissAlerts(); }
    static bool waitUntil(const std::function<bool()>& condition, int milliseconds = 20000);

    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
    QPointer<QuenvarBaseViewController> opener;
    BLEAPI* link = nullptr;
    SimulatedBleCentral* central = nullptr;
};
