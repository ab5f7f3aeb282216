#pragma once

#include "BluezStandIn.h"
#include "DevServerProcess.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QWidget;
class DetectionViewController;

// A walk through the app in this process with the real Bluetooth module (Qt Bluetooth over
// BlueZ's D-Bus API) against the bluetoothd stand-in and a dev server process: no simulated
// scale inside the app. A new account signs in, and the bind page finds the scales near the
// stand-in's adapter.
class ScaleOverBluezRoad : public ::testing::Test
{
protected:
    static constexpr const char* kPhone = "13800138000";
    static constexpr const char* kPassword = "pass-1234";

    void SetUp() override;
    void TearDown() override;

    // The account made on the server, the app started on the sign-in screen and signed in: the
    // bind page is up and searching.
    void signInAsNewUser();
    // From the sign-in: the bind page finds the scale, it is tapped, and the measuring tab
    // connects it with both reply characteristics notifying.
    void bindTheScale(const QString& address);
    // The app is quit and opened again on the same home, signed in: the next run, with a new
    // window, link and central, knowing what the last run kept on disk. Waits for the measuring
    // tab.
    void startTheAppAgain();
    // The link is up and the app has switched the scale's replies on over it, as the stand-in
    // sees it.
    bool waitForLink(const QString& address, int milliseconds = 45000);

    // Steps on the bound scale and waits until the weighing is saved and uploaded: the count of
    // rows after.
    int weighAndWaitForTheRow(const QString& address, double weight);

    static bool waitUntil(const std::function<bool()>& condition, int milliseconds = 15000);
    static QWidget* bindPageButton(int index = 0);
    static DetectionViewController* measuringScreen();
    // The widget of that name when it is shown.
    static QWidget* shownWidget(const QString& name);
    // A label on a shown screen says exactly this.
    static bool labelSays(const QString& text);
    // What the measuring tab's prompt bar says.
    static QString promptText();
    // The phone's entry of its first bound scale.
    static QVariantMap boundEntry();
    static QString alertMessage();
    static QString currentUserId();
    // Saves a picture of the app's window under the suite's name.
    static void picture(const QString& name);
    // The saved rows of the signed-in user, newest first.
    static int savedRows();

    BluezStandIn bluez;
    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
};
