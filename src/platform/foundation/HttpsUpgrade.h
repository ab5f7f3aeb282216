#pragma once

#include <QUrl>

// Keeps what a request carries off the network in the clear: a plain-HTTP address of another
// machine becomes its HTTPS form (port 80 becoming the default one); any other address, and one
// on this machine (LoopbackAddress), stays as it is.
class HttpsUpgrade
{
public:
    static QUrl unlessLoopback(const QUrl& url);
};
