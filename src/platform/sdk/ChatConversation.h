#pragma once

#include <QString>

// One partner (a user or a group) the signed-in account has messages with; the messages are in
// the client's message store.
struct ChatConversation {
    QString chatter;
    bool isGroup = false;
    int unreadMessagesCount = 0;
};
