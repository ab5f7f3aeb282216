#pragma once

#include "api/ClientError.h"

#include <QByteArray>
#include <QVariant>

#include <optional>

class HttpReply;

// The reply reader of every API request: accepts HTTP 200 to 299 with an empty body or a JSON
// body of an accepted content type, keeping JSON nulls. Anything else is a failure of the HTTP
// layer.
class JsonReplyReader
{
public:
    struct Reply
    {
        int httpStatus = 0;
        QVariant body;  // invalid for an empty body
    };
    struct Outcome
    {
        std::optional<Reply> accepted;
        std::optional<ClientError> failure;
    };

    // `reply` has finished.
    static Outcome read(HttpReply* reply);
    // The same test on the parts of a reply.
    static Outcome read(int httpStatus, const QByteArray& contentType, const QByteArray& body);

    static bool isAcceptedContentType(const QByteArray& contentType);
};
