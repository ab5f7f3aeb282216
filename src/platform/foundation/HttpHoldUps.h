#pragma once

#include <functional>

// Where tests hold the HTTP client's own thread up for a moment, as a loaded machine can at any
// time; the app holds nothing up.
struct HttpHoldUps
{
    // Just after that thread sent the next request of a redirect on.
    int afterRedirectMilliseconds = 0;
    // Just after Qt started a request, before that thread gives it its read-buffer size.
    int beforeReadBufferMilliseconds = 0;
    // Run on that thread after the redirect's hold-up above, for as long as it takes: a test holds
    // the thread until it has seen what the hold-up must not stop.
    std::function<void()> afterRedirect;
};
