#pragma once

#include <QUrl>

// Whether an address points at this machine ("localhost" or a loopback IP), where plain HTTP
// crosses no network.
class LoopbackAddress
{
public:
    static bool isLoopback(const QUrl& url);
};
