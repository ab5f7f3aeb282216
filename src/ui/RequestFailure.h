#pragma once

#include "api/ClientError.h"

#include <QString>

#include <optional>

class QWidget;

// How a screen answers a server request that could not be sent or failed: the one text for no
// network, the server's own text when it is fit to show, and the forced sign-out.
class RequestFailure
{
public:
    static QString offlineText();     // "请保持网络畅通！"
    static QString badNetworkText();  // "亲，网络不给力哦！"

    // The server's own text when it is not empty and holds no Latin letter (brackets and other
    // signs between "Z" and "a" are no letters), else the network text.
    static QString shownText(const QString& message);

    // Shows the failure. A session taken over on another device signs the phone out and makes a
    // new sign-in screen the root of the page's window instead; then the answer is true and the
    // page is on its way out.
    static bool handle(QWidget* page, const std::optional<ClientError>& error);
};
