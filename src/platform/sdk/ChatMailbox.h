#pragma once

#include "platform/sdk/ChatMessage.h"

#include <QList>
#include <QString>

// An account's mailbox in the service folder: one file per message waiting for the account.
// Senders in other processes write into it and the account's client takes everything out, each
// under the mailbox's lock file, so a message is taken exactly once.
class ChatMailbox
{
public:
    // The mailbox in the service folder at `servicePath`; the clients' own folder when empty.
    explicit ChatMailbox(const QString& username, const QString& servicePath = QString());

    QString folder() const { return m_folder; }
    bool deliver(const ChatMessage& message) const;
    // Oldest first; the mailbox is empty afterwards.
    QList<ChatMessage> takeAll() const;

private:
    QString m_folder;
};
