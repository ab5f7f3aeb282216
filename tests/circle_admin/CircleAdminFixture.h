#pragma once

#include "platform/kit/Window.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ViewController;

// The circle administration screens in a real window on a scripted server, with the account
// owner (server id 1024, a man) signed in and a fixed theme.
class CircleAdminFixture : public ::testing::Test
{
protected:
    static constexpr const char* kOwnerServerId = "1024";

    void SetUp() override;
    void TearDown() override;

    // `screen` as the root of the window's navigation stack.
    void showAsRoot(ViewController* screen);
    // `screen` pushed over a plain opener.
    void pushOnOpener(ViewController* screen);
    ViewController* topScreen() const;
    // The same height again in a new window (480 or 568).
    void useScreenHeight(int height);

    static QString apiPath(const QString& endpoint) { return QStringLiteral("/api/v5/") + endpoint; }
    QList<RecordedRequest> requestsTo(const QString& path) const;
    void answer(const QByteArray& verb, const QString& path, const QVariant& data, int delayMilliseconds = 0);
    void refuse(const QByteArray& verb, const QString& path, const QString& message, int code = 40300);

    static bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000);
    static void setReachable(bool reachable);
    // Whether the window's root is now a stack whose only screen is the sign-in screen.
    bool signInScreenIsRoot() const;

    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
};
