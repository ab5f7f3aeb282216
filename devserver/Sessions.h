#pragma once

#include "ApiReply.h"
#include "ApiRequest.h"

#include <QString>

#include <optional>

class DevServerDatabase;

// The session rules: every sign-in gives the account a new session key and retires the one
// before, so a phone still holding the old key is told that the account was signed in
// elsewhere; a key the server never issued is not signed in. A key lives `lifetimeSeconds`
// from its sign-in, and a new password retires every key but the one that set it. A retired or
// expired key is refused under the session-ended code, in words that say why (replaced elsewhere,
// the password reset or changed; an expired key as one replaced): the phone signs out and asks for
// the password again.
class Sessions
{
public:
    static constexpr qint64 defaultLifetimeSeconds = 30 * 24 * 3600;

    explicit Sessions(DevServerDatabase& database) : m_database(database) {}

    void setLifetimeSeconds(qint64 seconds) { m_lifetimeSeconds = seconds; }
    qint64 lifetimeSeconds() const { return m_lifetimeSeconds; }

    struct Check
    {
        qint64 accountId = 0;
        QString key;
        std::optional<ApiReply> refusal;  // set when the request may not go on
    };
    // Reads "terminal_user_session_key" of the request.
    Check require(const ApiRequest& request) const;

    // Why a key was retired, kept with it: a phone that still sends it is told so in words of
    // its own.
    enum class Ending { SignedInElsewhere = 0, PasswordReset = 2, PasswordChanged = 3 };

    // A new current key for the account; the one before becomes a kicked key.
    QString startSession(qint64 accountId);
    // Retires every key of the account but `kept` (none when empty).
    bool endSessions(qint64 accountId, const QString& kept = QString(), Ending why = Ending::SignedInElsewhere);

private:
    DevServerDatabase& m_database;
    qint64 m_lifetimeSeconds = defaultLifetimeSeconds;
};
