#pragma once

#include <QString>

// A failure of the instant-messaging service, by its code.
struct ChatError {
    // The password does not fit the account.
    static constexpr int WrongPassword = 1003;
    // The service cannot be reached.
    static constexpr int ServerNotReachable = 1004;
    // No account has that user name: the caller may register it.
    static constexpr int UserNotFound = 1005;
    // Registering a user name that already has an account.
    static constexpr int UserAlreadyExists = 1007;
    // Asked of a client that is not signed in.
    static constexpr int NotSignedIn = 1008;
    // A user name or password the service does not take (empty).
    static constexpr int InvalidAccount = 1009;
    // An attachment that is not (or no longer) in the service, or a message that is not stored.
    static constexpr int FileNotFound = 1010;
    // The service could not keep a sent message for a recipient: it was not sent.
    static constexpr int MessageNotKept = 1011;
    // A recording too short to send.
    static constexpr int RecordTooShort = 1031;

    int code = 0;
    QString description;
};
