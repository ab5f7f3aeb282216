#pragma once

#include "platform/kit/Window.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QPointer>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ViewController;

// Screens in a real window on a scripted server, with the account owner (server id 1024) signed
// in and a fixed theme. A fixture changes the owner's record or the theme by overriding them.
class SignedInScreenFixture : public ::testing::Test
{
protected:
    static constexpr const char* kOwnerServerId = "1024";

    void SetUp() override;
    void TearDown() override;

    virtual QVariantMap ownerRecord() const;
    virtual QString themePicture() const { return QStringLiteral("charmingRed.png"); }
    // Text inputs take the focus (and bring the keyboard up) only in the active window.
    virtual bool activatesWindow() const { return false; }

    // `screen` as the root of the window's navigation stack.
    void showAsRoot(ViewController* screen);
    // A stack whose root is a plain screen, with `screen` pushed on it.
    void pushOnOpener(ViewController* screen);
    ViewController* topScreen() const;
    // A fresh window of that height for the next screen (back to 568 at the end of the test).
    void useScreenHeight(int height);

    QList<RecordedRequest> requestsTo(const QString& path) const;
    void answer(const QByteArray& verb, const QString& path, const QVariant& data, int delayMilliseconds = 0);
    void refuse(const QByteArray& verb, const QString& path, const QString& message, int code = 40300);

    static bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000);
    static void setReachable(bool reachable);

    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
};
