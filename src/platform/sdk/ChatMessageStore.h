#pragma once

#include "platform/sdk/ChatConversation.h"
#include "platform/sdk/ChatMessage.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <optional>

class ChangeNotice;
struct sqlite3;

// One account's messages in an SQLite file. Every call is safe from any thread: the chat screen
// reads history on a worker of its own while the client writes on the main thread. A file found
// damaged (or something else in its place) is set aside as it is, and the messages SQLite can
// still read of it come into a new one.
class ChatMessageStore
{
public:
    explicit ChatMessageStore(const QString& path);
    ~ChatMessageStore();
    ChatMessageStore(const ChatMessageStore&) = delete;
    ChatMessageStore& operator=(const ChatMessageStore&) = delete;

    bool isOpen() const { return m_db != nullptr; }

    // Heard once a store found damaged was set aside and a new one took its place.
    static ChangeNotice& setAside();

    // Inserts the message, or replaces the stored one with the same id.
    bool save(const ChatMessage& message);
    bool remove(const QString& messageId);
    bool removeConversation(const QString& chatter, bool isGroup);
    std::optional<ChatMessage> message(const QString& messageId) const;

    // The newest `count` messages older than `beforeMs`, oldest first.
    QList<ChatMessage> messagesBefore(const QString& chatter, bool isGroup, qint64 beforeMs, int count) const;
    std::optional<ChatMessage> latestMessage(const QString& chatter, bool isGroup) const;
    int messageCount(const QString& chatter, bool isGroup) const;

    void markAllAsRead(const QString& chatter, bool isGroup);
    // Every message stored as being delivered, oldest first.
    QList<ChatMessage> messagesBeingDelivered() const;
    // Every partner with messages, with the count of received messages not read yet.
    QList<ChatConversation> conversations() const;

private:
    // Opens the file, creating it and its table when missing. False when it cannot be opened.
    bool open(const QString& path);
    QList<ChatMessage> select(const char* sql, const QVariantList& values) const;
    bool run(const char* sql, const QVariantList& values) const;

    mutable QMutex m_mutex;
    sqlite3* m_db = nullptr;
};
