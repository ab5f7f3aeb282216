#pragma once

#include "api/ClientCompletionBlock.h"

#include <QVariantMap>

#include <functional>

// Sends the community notice-list request ({"user_id", "page"}) the container polls for its
// unread marks: through the community client unless another sender is installed (tests).
class NoticeListRequest
{
public:
    using Sender = std::function<void(const QVariantMap& parameters, ClientCompletionBlock block)>;

    static void send(const QVariantMap& parameters, ClientCompletionBlock block);
    static void setSender(Sender sender);
};
