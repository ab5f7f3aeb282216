#pragma once

#include "platform/ble/SimulatedBleCentral.h"
#include "platform/ble/SimulatedScale.h"
#include "platform/kit/Window.h"
#include "scale/rules/BLEAPI.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class DetectionViewController;
class QuenvarBaseUINavigationController;

// The measuring screen in a real window, listening to a real scale link over a simulated
// central, on the real database and property-list store. The account owner (row 1) is signed in
// and is the current user.
class MeasureFixture : public ::testing::Test
{
protected:
    static constexpr const char* kAddress = "C8:FD:19:A1:B2:C3";

    void SetUp() override;
    void TearDown() override;

    // A household member saved in the User table; returns the stored record with its "id".
    static QVariantMap addMember(const QVariantMap& record, int type);
    static void makeCurrent(const QVariantMap& member);

    // The screen made the root of a stack in the window and shown.
    DetectionViewController* showScreen();

    // A scale of that model in range, bound and chosen for measuring.
    SimulatedScale* addScale(const QString& model);
    // Shows the screen when it is not shown yet and waits until the link has connected to the
    // scale and switched its replies on.
    void connectTo(SimulatedScale* scale);

    // What the app wrote to the scale, one hexadecimal text per frame ("1F 05 12 10 46").
    static QStringList writtenFrames(const SimulatedScale* scale);
    static bool waitFor(const std::function<bool()>& predicate, int milliseconds = 20000);
    // Taps away every no-network explanation that slid up over the window; false when one did
    // not become tappable or did not go.
    bool closeNetworkExplanations();

    SimulatedBleCentral* central = nullptr;
    std::unique_ptr<BLEAPI> link;
    std::unique_ptr<Window> window;
    QPointer<DetectionViewController> screen;
    QPointer<QuenvarBaseUINavigationController> navigation;
    QVariantMap owner;
};
