#pragma once

// A submission form against the dev server running in this process, its cloud store included:
// a signed-up account whose session the app keeps, the manual-record files, and the form pushed
// on a navigation stack in a window of the chosen height.
#include "DevServer.h"

#include "platform/kit/Window.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

class ViewController;

class SubmissionFormFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Signs the account up on the server and keeps it as the app's owner; `sessionKey` replaces
    // the key the server gave (a key it never issued).
    void signUp(const QString& sessionKey = QString());
    // Another phone signs in with the same account: the app's key is taken over.
    void signInElsewhere();
    // Points the picture uploads at a path of the server that stores nothing.
    void breakCloudStore();

    // Pushes the screen above a root screen; the window takes the height first.
    void open(ViewController* screen, int height = 568);
    ViewController* topScreen() const;

    // The requests the server answered, as "VERB path -> code", in order.
    QStringList requestsTo(const QString& pathPart) const;
    // The submissions the server keeps: kind, history_id and the sent entries.
    QVariantList submissions() const;

    // The top alert's message, answered; "" when none is shown.
    QString takeAlert();

    QTemporaryDir data;
    std::unique_ptr<DevServer> server;
    quint16 port = 0;
    QStringList log;
    Window window;
    QPointer<QuenvarBaseUINavigationController> stack;
    QVariantMap account;

    static constexpr const char* phone = "13900139000";
    static constexpr const char* password = "pw-2468";
};
