#pragma once

#include <QUrl>

// Hands an address to the system. When nothing can open it (no web browser, no store app, an
// address that is not one), the user is told so and may copy the address instead.
class LinkOpening
{
public:
    // True when the system took the address.
    static bool open(const QUrl& url);
};
