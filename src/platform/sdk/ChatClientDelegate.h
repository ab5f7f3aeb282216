#pragma once

#include "platform/sdk/ChatError.h"
#include "platform/sdk/ChatMessage.h"

#include <QList>
#include <QVariantMap>

#include <optional>

// A listener of the chat client. Every call arrives on the main thread, as a task of its own.
class ChatClientDelegate
{
public:
    virtual ~ChatClientDelegate() = default;

    virtual void didReceiveMessage(const ChatMessage&) {}
    virtual void didUnreadMessagesCountChanged() {}
    // A sign-in ended, asked for or automatic.
    virtual void didLoginWithInfo(const QVariantMap& loginInfo, const std::optional<ChatError>& error) {}
    // The messages that waited for the account while it was signed out have arrived.
    virtual void didFinishedReceiveOfflineMessages(const QList<ChatMessage>& offlineMessages) {}
    // A sent or resent message was delivered, or failed (with the error).
    virtual void didSendMessage(const ChatMessage&, const std::optional<ChatError>&) {}
    // The account signed in on another client, which ended this client's session: it has signed
    // out, and nothing more is sent as the account from here.
    virtual void didLoginFromOtherDevice() {}
    // The service ended the account's session (its password was reset): this client has signed
    // out, and nothing more is sent as the account from here.
    virtual void didEndSessionByServer() {}
    // A received message's attachment or thumbnail was fetched, or its fetch failed.
    virtual void didMessageAttachmentsStatusChanged(const ChatMessage&, const std::optional<ChatError>&) {}
};
