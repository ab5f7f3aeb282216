#pragma once

#include <QString>

// The signed-in account's instant-messaging name and password ("username_im", "password_im"
// of the sign-in reply). They are a secret, so they live in a Documents file only the user can
// read rather than among the preferences; the sign-out wipe deletes it with the other account
// files. Main thread only.
class ChatAccountCredentials
{
public:
    static void save(const QString& username, const QString& password);
    // Empty when no account is stored.
    static QString username();
    static QString password();
    static void remove();

    static QString fileName();  // "chatAccount"
};
