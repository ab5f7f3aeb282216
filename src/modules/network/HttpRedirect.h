#pragma once

#include "platform/foundation/HttpRequest.h"

// Where an answer that moves a request sends it next. The HTTP client follows redirects itself,
// so that each hop starts as a first request does (QtReplyReader), by the rules Qt's manager
// keeps for its "no less safe" policy: http and https only, never from https to http, a bounded
// number of hops; 307 and 308 send the same request again, body and all; 301, 302 and 303 ask
// for the new address with a bodyless GET (a HEAD stays a HEAD). Credentials stay on their own
// origin: another origin is sent no body (a 307 or 308 that would carry one there is refused)
// and no credential header.
namespace HttpRedirect {

enum class Refusal {
    None,
    NoAddress,    // no Location, or one that is no address
    NotHttp,      // to no http or https address of a host
    LessSafe,     // from https to http
    TooManyHops,
    BodyToOtherOrigin,  // a 307 or 308 that would carry the body to another origin
};

struct Step
{
    Refusal refusal = Refusal::None;
    // The request to send when not refused.
    HttpRequest next;
};

// A chain of redirects is short: a loop ends after a few hops, and the later ones wait before
// they are followed (waitBeforeHopMs), so that a server sending the app round and round gets a
// few requests a second from it at most.
constexpr int mostHops = 5;

// How long the `hop`th redirect (1 for the first) waits before it is followed.
int waitBeforeHopMs(int hop);

// 301, 302, 303, 307 and 308; a 300 or 305 is an answer of its own.
bool moves(int httpStatus);

// `sent` was answered `httpStatus` with `location`, after `hopsBefore` redirects followed.
Step follow(const HttpRequest& sent, int httpStatus, const QByteArray& location, int hopsBefore);

} // namespace HttpRedirect
