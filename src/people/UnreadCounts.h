#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

struct ChatConversation;

// The unread chat messages per partner, as the my page's rows read them: one entry
// {"username_im", "count"} per conversation with unread messages, in the client's order.
class UnreadCounts
{
public:
    UnreadCounts() = default;
    static UnreadCounts fromConversations(const QList<ChatConversation>& conversations);

    const QVariantList& entries() const { return m_entries; }
    // The count text of the first entry for that chat account; empty when there is none.
    QString countFor(const QString& usernameIm) const;

private:
    QVariantList m_entries;
};
