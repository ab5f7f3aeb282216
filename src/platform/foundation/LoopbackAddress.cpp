#include "platform/foundation/LoopbackAddress.h"

#include <arpa/inet.h>

#include <cstring>

namespace {

bool isLoopbackIp4(const unsigned char* bytes)
{
    return bytes[0] == 127;
}

} // namespace

bool LoopbackAddress::isLoopback(const QUrl& url)
{
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // The address's host comes in its canonical form: a dotted quad or an IPv6 address without
    // brackets.
    const QByteArray text = host.toLatin1();
    unsigned char bytes[16] = {};
    if (inet_pton(AF_INET, text.constData(), bytes) == 1)
        return isLoopbackIp4(bytes);
    if (inet_pton(AF_INET6, text.constData(), bytes) != 1)
        return false;
    static const unsigned char loopback6[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    static const unsigned char mapped4[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::memcmp(bytes, loopback6, 16) == 0)
        return true;
    // An IPv4 address written as IPv6 is the IPv4 address.
    return std::memcmp(bytes, mapped4, 12) == 0 && isLoopbackIp4(bytes + 12);
}
