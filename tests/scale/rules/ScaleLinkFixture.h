#pragma once

#include "ScaleTestDoubles.h"

#include "platform/ble/SimulatedBleCentral.h"
#include "platform/ble/SimulatedScale.h"
#include "scale/rules/BLEAPI.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A real scale link against simulated scales, with fake users, server and alerts, and the bound
// scales in the property-list file of the test's home.
class ScaleLinkFixture : public ::testing::Test
{
protected:
    static constexpr const char* kAddress = "C8:FD:19:A1:B2:C3";

    void SetUp() override;
    void TearDown() override;

    SimulatedScale* addScale(const QString& model, const QString& address = QString::fromLatin1(kAddress));
    // Adds a bound entry; "actual_scale_type" equals "scale_type" unless given.
    void bind(const QString& address, const QString& scaleType, const QString& actualScaleType = QString(),
              const QString& demo = QString());
    void choose(const QString& address);
    QVariantList boundScales() const;

    // The link scans with the gate open, once the central is powered on.
    void startScanning();
    // Binds and chooses the scale, scans, and waits until its replies are switched on.
    void connectTo(SimulatedScale* scale);
    // Waits until `predicate` holds, for at most two seconds.
    static bool waitFor(const std::function<bool()>& predicate);

    std::shared_ptr<FakeScaleUsers> users = std::make_shared<FakeScaleUsers>();
    std::shared_ptr<FakeDeviceService> devices = std::make_shared<FakeDeviceService>();
    std::shared_ptr<RecordingAlerts> alerts = std::make_shared<RecordingAlerts>();
    SimulatedBleCentral* central = nullptr;
    std::unique_ptr<BLEAPI> link;
    std::unique_ptr<RecordingListener> listener;
};
