#pragma once

#include <QString>

// The signed-in account's instant-messaging name and password ("username_im", "password_im"
// of the sign-in or sign-up reply), kept in the user defaults under those keys, where every road
// into an account leaves them and every chat sign-in reads them. The preferences file lies in the
// owner-only home, like the session key beside it; the sign-out wipe removes both keys. Main
// thread only.
class ChatAccountCredentials
{
public:
    static void save(const QString& username, const QString& password);
    // Empty when no account is stored. An account an older version kept in its own Documents
    // file is moved into the user defaults by the first read.
    static QString username();
    static QString password();
    static void remove();

    // The Documents file older versions kept the account in ("chatAccount").
    static QString legacyFileName();
};
