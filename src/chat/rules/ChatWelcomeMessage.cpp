#include "chat/rules/ChatWelcomeMessage.h"

namespace {

const char kWelcomeIdPrefix[] = "welcome-";

} // namespace

QString ChatWelcomeMessage::text()
{
    return QStringLiteral("亲爱的Telvoria用户，您在使用过程中有任何疑问或者建议都可以给我们留言哦，"
                          "Telvi如果不能及时给您回复的时候，还麻烦您耐心等候！");
}

ChatMessage ChatWelcomeMessage::make(const QString& ownUsername, const QDateTime& now, const QString& text)
{
    ChatMessage message;
    message.messageId = QLatin1String(kWelcomeIdPrefix) + QString::number(now.toMSecsSinceEpoch());
    message.from = serviceAccount();
    message.to = ownUsername;
    message.conversationChatter = serviceAccount();
    message.timestamp = now;
    message.isRead = true;
    message.messageBodies = {ChatMessageBody::textBody(text)};
    return message;
}

bool ChatWelcomeMessage::isWelcome(const ChatMessage& message)
{
    return message.messageId.startsWith(QLatin1String(kWelcomeIdPrefix));
}
