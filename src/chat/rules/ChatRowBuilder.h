#pragma once

#include "chat/rules/ChatRow.h"
#include "chat/rules/ChatTimeText.h"

#include <QList>
#include <QString>

#include <functional>

// Turns messages into rows: a time row before every message more than 60 seconds (either way)
// from the last time row produced. That time lives as long as the builder, across pages and
// clearing, so the first row of a rebuilt list is a time row only when its message lies far
// from the time row before.
class ChatRowBuilder
{
public:
    using Now = std::function<QDateTime()>;

    ChatRowBuilder(const QString& ownUsername, ChatTimeText::Clock clock, Now now);

    QList<ChatRow> rows(const QList<ChatMessage>& oldestFirst);
    QList<ChatRow> rows(const ChatMessage& message);
    // A message row only, for a message whose row is replaced.
    ChatRow messageRow(const ChatMessage& message) const;
    static bool canShow(const ChatMessage& message);

    qint64 lastTimeRowMs() const { return m_lastTimeRowMs; }

private:
    QString m_ownUsername;
    ChatTimeText::Clock m_clock;
    Now m_now;
    qint64 m_lastTimeRowMs = 0;
};
