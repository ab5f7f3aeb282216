#pragma once

#include "platform/sdk/ChatMessage.h"

#include <QString>

#include <memory>
#include <optional>

class ChatMessageStore;

// What the phone's user wrote while no chat account was signed in: kept on the phone as failed
// messages, and handed to the account that signs in next, which can send them again. A sign-out
// of the phone's account drops them, so they never reach another account's conversations.
class ChatOutbox
{
public:
    void keep(const ChatMessage& message);
    std::optional<ChatMessage> message(const QString& messageId) const;
    // Moves every kept message into `store`, as written by `username`.
    void handOver(ChatMessageStore& store, const QString& username);
    void drop();
    // Another home: the next look opens that home's outbox.
    void forget() { m_store.reset(); }

private:
    ChatMessageStore* store() const;
    static QString path();

    mutable std::unique_ptr<ChatMessageStore> m_store;
};
