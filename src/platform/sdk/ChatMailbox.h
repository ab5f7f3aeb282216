#pragma once

#include "platform/sdk/ChatMessage.h"

#include <QList>
#include <QString>

#include <functional>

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
    // What one message file may hold unless a reader says otherwise: a message's text, its
    // attachments being files of their own.
    static constexpr qint64 defaultMaxMessageBytes = 1024 * 1024;

    // Oldest first. A message leaves the mailbox once `keep` (when given) took it; one it did not
    // take, or that cannot be read now, waits for the next take. Returns those taken. Only a
    // regular file is read, and no more of it than `maxMessageBytes`: one over it, and anything
    // else put there (a link, a device, a pipe), goes unread, counted in `dropped`.
    QList<ChatMessage> takeAll(const std::function<bool(const ChatMessage&)>& keep = {},
                               qint64 maxMessageBytes = defaultMaxMessageBytes, int* dropped = nullptr) const;

private:
    QString m_folder;
};
