#pragma once

#include "platform/sdk/ChatMessage.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The service's note of the one-to-one messages it passed on: for each recipient, the last
// message each sender wrote him. It stays when the recipient takes his messages, so the
// community server, given the service's folder, can list whom a circle manager heard from.
//
// Each recipient and sender have a small file of their own, replaced whole at each note: a
// note costs the same however many the log holds, and writers of other processes never wait
// for each other.
class ChatPrivateMessageLog
{
public:
    struct Entry {
        QString sender;
        QString text;
        QDateTime at;
    };

    // The log of the service folder at `servicePath`; the clients' own folder when empty.
    explicit ChatPrivateMessageLog(const QString& servicePath = QString());

    // Keeps the message as the sender's last one to the recipient, unless a later one is kept.
    void note(const QString& recipient, const ChatMessage& message);
    // Newest first.
    QList<Entry> lastFromEachSender(const QString& recipient) const;

private:
    QString recipientFolder(const QString& recipient) const;

    QString m_folder;
    // The whole log in one file, as earlier versions kept it; still read.
    QString m_earlierFile;
};
