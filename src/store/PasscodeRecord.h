#pragma once

#include <QString>

// The app passcode is kept as a salted PBKDF2 hash under the record's "password" key, never as
// typed. Screens that check a typed passcode ask matches() instead of comparing texts.
class PasscodeRecord
{
public:
    // "pbkdf2-sha256$<iterations>$<salt>$<hash>", salt and hash in base64.
    static QString hash(const QString& passcode);
    static bool isHash(const QString& stored);
    static bool matches(const QString& stored, const QString& typed);
    // Against the stored record (QuenvarUserDefault::GetServerInfo); NO when none is stored.
    static bool matchesStoredPasscode(const QString& typed);
};
