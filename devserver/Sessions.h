#pragma once

#include "ApiReply.h"
#include "ApiRequest.h"

#include <QString>

#include <optional>

class DevServerDatabase;

// The session rules: every sign-in gives the account a new session key and retires the one
// before, so a phone still holding the old key is told that the account was signed in
// elsewhere; a key the server never issued is not signed in.
class Sessions
{
public:
    explicit Sessions(DevServerDatabase& database) : m_database(database) {}

    struct Check
    {
        qint64 accountId = 0;
        QString key;
        std::optional<ApiReply> refusal;  // set when the request may not go on
    };
    // Reads "terminal_user_session_key" of the request.
    Check require(const ApiRequest& request) const;

    // A new current key for the account; the one before becomes a kicked key.
    QString startSession(qint64 accountId);

private:
    DevServerDatabase& m_database;
};
