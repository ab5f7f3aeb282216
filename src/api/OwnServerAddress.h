#pragma once

#include <QUrl>

// Addresses the API's own server handed out keep the port it answered on then. A server that
// comes back on another port (the dev server takes a free one each run) still holds what they
// name: on the API's host, an address whose port refuses is asked at the API's port instead.
// Addresses of other hosts stay where they are.
namespace OwnServerAddress {

// `refused` at the API's current port; an empty address when it is not the API's host or is on
// that port already.
QUrl movedAddress(const QUrl& refused);

} // namespace OwnServerAddress
