#pragma once

#include "platform/sdk/ChatMessage.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The service's note of the one-to-one messages it passed on: for each recipient, the last
// message each sender wrote him. It stays when the recipient takes his messages, so the
// community server, given the service's folder, can list whom a circle manager heard from.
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

    void note(const QString& recipient, const ChatMessage& message);
    // Newest first.
    QList<Entry> lastFromEachSender(const QString& recipient) const;

private:
    QString m_path;
};
