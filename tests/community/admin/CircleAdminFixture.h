#pragma once

#include "support/SignedInScreenFixture.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ViewController;

// The circle administration screens in a real window on a scripted server, with the account
// owner (server id 1024, a man) signed in and a fixed theme.
class CircleAdminFixture : public SignedInScreenFixture
{
protected:
    void SetUp() override;
    QVariantMap ownerRecord() const override;
    QString themePicture() const override { return QStringLiteral("violet.png"); }

    static QString apiPath(const QString& endpoint) { return QStringLiteral("/api/v5/") + endpoint; }

    // Whether the window's root is now a stack whose only screen is the sign-in screen.
    bool signInScreenIsRoot() const;
};
