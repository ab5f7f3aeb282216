#pragma once

#include "DevServerProcess.h"

#include <QTemporaryDir>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class DetectionViewController;
class ViewController;
class ZazAzozuvMainViewController;
class QColor;

// A walk through the app in this process against a dev server process of its own: an account
// signed in on the test's home, the simulated scale idle, the app launched as a user opens it.
class SignedInAppRoad : public ::testing::Test
{
protected:
    static constexpr int kCommunityTab = 2;
    static constexpr int kSystemTab = 3;

    void TearDown() override;

    void startServer();
    // The account signed in on this home, with the simulated scale that never weighs by itself.
    void prepareSignedInHome(const QString& phone, const QString& password);
    // The simulated scale beside the phone, which never weighs by itself.
    static void useIdleSimulatedScale();
    // The idle scale, weighing whenever stepOnTheScale writes its control file.
    void useSteppedOnSimulatedScale();
    void stepOnTheScale(const QString& weight, const QString& impedance, const QString& stamp);
    // The shown container's measuring tab, opened, once its link to the scale listens; null when
    // it did not come.
    static DetectionViewController* openMeasuringTab();
    // Launches the app and waits for its tab container.
    void launch();
    // Launches the app on a new home as a first-time user: through the welcome pages to the
    // sign-in screen.
    static void launchAsNewUser();
    // From the sign-in screen: "注册", the registration form filled and confirmed, the simulated
    // scale chosen on the bind page; waits for the tab container.
    void registerInTheApp(const QString& phone, const QString& password, const QString& name);
    // The registration form filled in and confirmed, up to the bind page a new account opens on.
    void fillInRegistration(const QString& phone, const QString& password, const QString& name);
    // All three, starting the server first when it is not running yet.
    void launchSignedIn(const QString& phone, const QString& password);
    // The server started, the scale stepped on beside the phone, the app launched as a new user.
    void launchNewPhoneBesideTheScale();

    static ZazAzozuvMainViewController* openCommunityTab();
    // Out through the system tab's sign-out (every tab back at its root first), and in again on
    // the sign-in screen as this account; the caller waits for the screen it expects.
    static void signOutAndSignInAs(const QString& phone, const QString& password);
    // Out through the system tab's sign-out, every tab back at its root first; waits for the
    // sign-in screen.
    static void signOut();
    static bool waitUntil(const std::function<bool()>& condition);
    // As the photo sheet, the picker and the cropper are answered by a user: "从相册中选取", a
    // photo of one colour, cropped as it comes.
    static void choosePicture(ViewController* page, const QColor& colour);

    QTemporaryDir serverData;
    QTemporaryDir scaleControl;
    std::unique_ptr<DevServerProcess> server;
};
