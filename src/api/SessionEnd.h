#pragma once

#include <QString>

#include <functional>

// The end of the signed-in session, however it comes: the server refuses a request under
// `refusalCode` (another phone signed in, the password was reset, the key expired), the chat
// service ends the account's chat session, the user signs out. The app installs the one answer
// (back to the sign-in screen with nothing of the account left on show); everyone who learns of an
// end reports it here, with the words that say what happened.
class SessionEnd
{
public:
    static constexpr quint64 refusalCode = 40101;

    using Handler = std::function<void(const QString& words)>;
    // Empty: reports go nowhere (a program that shows no screens).
    static void setHandler(Handler handler);
    // On the main thread. The handler tells a repeated report of the same end apart.
    static void report(const QString& words);

    // What the phone says when the account's password was reset on another phone.
    static QString passwordResetText();
};
