#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Keeps the account of a successful sign-in (the reply's "user", a SignInRecord) on the phone as
// its account owner: the signed-in flag, the chat account (whose chat session it takes over),
// the owner's User row "1" and the current-user file, a height sample, the bound scales and the
// measuring scale, the account shown on the next sign-in screen, the session key and the push
// alias. The typed password is never kept.
class SignedInAccountStore
{
public:
    struct Options {
        // A sign-in with account and password forgets any stored QQ sign-in.
        bool forgetsQQSignIn = false;
        bool savesHeightSample = false;
        // The account text the next sign-in screen shows ("DefaultShowEmail").
        QString shownAccount;
    };

    // Returns the owner record as stored.
    static QVariantMap store(const QVariantMap& record, const Options& options);

    // The record's "devices", each with its "mac" in upper case.
    static QVariantList boundScales(const QVariantMap& record);
    static bool hasBoundScales(const QVariantMap& record);
    // The owner's "height" in cm as metres with two decimals.
    static double heightInMetres(const QVariantMap& owner);
    static void saveHeightIntoHealthStore(double metres);
};
