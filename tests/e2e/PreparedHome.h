#pragma once

#include <QByteArray>
#include <QString>

// A home folder as the app leaves it after an account signed up on the dev server (through this
// process's client, so the "api" setting must point at the server) has signed in on it, with one
// scale bound on the server and the welcome pages seen. With `signedOutAfter` the account then
// signed out again. This process's home goes back to where it was, so only the app writes there.
// The running test fails when the server refuses a step.
struct PreparedHome
{
    QString phone;
    QString password;
    QString scaleAddress = QStringLiteral("C8:FD:19:A1:B2:C3");
    // The bound scale's server type and model name.
    QString scaleType = QStringLiteral("4");
    QString scaleModel = QStringLiteral("KM86S");
    QString accountName = QStringLiteral("小红");
    // A picture's bytes: the account signs up with it as its head image.
    QByteArray headImage;

    void signInOn(const QString& home, bool signedOutAfter = false) const;
};
