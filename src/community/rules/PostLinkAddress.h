#pragma once

#include <QUrl>

#include <optional>

// What a link found in a post's text opens: an address without a scheme is read as http; only
// http and https addresses are opened.
namespace PostLinkAddress {
std::optional<QUrl> openableUrl(const QString& linkText);
}
