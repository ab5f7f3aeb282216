#pragma once

#include "platform/foundation/AlertOwed.h"
#include "platform/sdk/ChatConversation.h"
#include "platform/sdk/ChatMessage.h"

#include <QList>
#include <QRecursiveMutex>
#include <QString>

#include <optional>

class ChangeNotice;
struct sqlite3;

// One account's messages in an SQLite file. Every call is safe from any thread: the chat screen
// reads history on a worker of its own while the client writes on the main thread. A file found
// damaged (or something else in its place) is set aside as it is, and the messages SQLite can
// still read of it come into a new one, all in one commit; the salvage is noted as owed before
// the move, so that a kill on the way leaves it to the next opening. A file that cannot be read
// now, though nothing shows it damaged, stays as it is, and each later call tries it again.
class ChatMessageStore
{
public:
    explicit ChatMessageStore(const QString& path);
    ~ChatMessageStore();
    ChatMessageStore(const ChatMessageStore&) = delete;
    ChatMessageStore& operator=(const ChatMessageStore&) = delete;

    bool isOpen() const;

    // Heard once a store found damaged was set aside and a new one took its place. The alert of
    // it is owed from before the move until the user has seen it.
    static ChangeNotice& setAside();
    static AlertOwed damagedAlert();
    // Heard when the store could not be read at an opening, though nothing showed it damaged.
    static ChangeNotice& unreadableNow();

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
    // Opens the store, salvaging it first when it is damaged or a salvage is owed. Under m_mutex.
    void openOrSalvage();
    // Whether the store is open, opening it when it could not be read before. Under m_mutex.
    bool opened() const;
    // Opens the file, creating it and its table when missing. False when it cannot be opened.
    bool open(const QString& path);
    // Inserts or replaces the message. Under m_mutex, the store open.
    bool insert(const ChatMessage& message);
    QList<ChatMessage> select(const char* sql, const QVariantList& values) const;
    bool run(const char* sql, const QVariantList& values) const;

    QString m_path;
    mutable QRecursiveMutex m_mutex;
    sqlite3* m_db = nullptr;
    bool m_toldUnreadable = false;
};
