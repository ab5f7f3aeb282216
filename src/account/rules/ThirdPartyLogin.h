#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// The stored QQ sign-in (QQLoginInformation): token, open id, expiry and the QQ profile's
// picture, nickname and sex, one flat dictionary of texts in
// Documents/saveThirdPartyLoginInformation/saveQQLoginInformation. The token is a secret: the
// folder and the file are private to the user. No operation reports a failure; an unreadable
// file reads as no QQ sign-in.
class ThirdPartyLogin
{
public:
    // Creates the folder when it is missing; every other operation goes through it.
    static QString getThirdPartyLoginInformationDirectory();
    static void saveQQLoginInformation(const QVariantMap& information);
    // Empty when nothing (or no dictionary) is stored.
    static QVariantMap getQQLoginInformation();
    static void removeQQLoginInformation();

    // The three token keys of a new authorisation; the expiry as whole seconds since 1970, the
    // fraction cut off.
    static QVariantMap tokenInformation(const QString& accessToken, const QString& openId,
                                        const QDateTime& expirationDate);
    // The stored dictionary with the QQ profile's picture, nickname and sex taken over, each only
    // when the profile has a non-empty value; "男" is kept as "1", "女" as "0".
    static QVariantMap mergedWithQQProfile(const QVariantMap& stored, const QVariantMap& profile);
    // Expired when the stored expiry lies before `now` (a missing or non-numeric one always).
    static bool isQQLoginExpired(const QVariantMap& information, const QDateTime& now);
};
