#pragma once

#include "api/ClientError.h"

#include <QString>

#include <optional>

// How the sign-in and credentials screens read a failed request.
class ServerErrorText
{
public:
    // The server's message is shown as sent when it is not empty and holds no Latin letter;
    // anything else (an English or technical text, nothing at all) shows the fallback.
    static QString shownText(const std::optional<ClientError>& error, const QString& fallback);
    static QString shownText(const QString& message, const QString& fallback);
    // The fallback of these screens: the "badNetWork" text.
    static QString shownText(const std::optional<ClientError>& error);

    // The session was taken over by a sign-in on another device.
    static bool isSessionKicked(const std::optional<ClientError>& error);
    static QString domain(const std::optional<ClientError>& error);
};
