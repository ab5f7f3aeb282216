#include "people/UnreadCounts.h"

#include "platform/sdk/ChatConversation.h"

#include <QVariantMap>

UnreadCounts UnreadCounts::fromConversations(const QList<ChatConversation>& conversations)
{
    UnreadCounts counts;
    for (const ChatConversation& conversation : conversations) {
        const QString count = QString::number(qMax(0, conversation.unreadMessagesCount));
        if (count == QLatin1String("0"))
            continue;
        counts.m_entries.append(QVariantMap{{"username_im", conversation.chatter}, {"count", count}});
    }
    return counts;
}

QString UnreadCounts::countFor(const QString& usernameIm) const
{
    if (usernameIm.isEmpty())
        return QString();
    for (const QVariant& item : m_entries) {
        const QVariantMap entry = item.toMap();
        if (entry.value(QStringLiteral("username_im")).toString() == usernameIm)
            return entry.value(QStringLiteral("count")).toString();
    }
    return QString();
}
