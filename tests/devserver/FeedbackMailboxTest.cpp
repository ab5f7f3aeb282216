// Feedback written in the chat to "admin": the dev server takes it in beside the feedback page's
// posts, once each, for the keeper, whose answer reaches the writer's conversation.
#include "DevServerFixture.h"

#include "AccountRecords.h"
#include "DevServerAdmin.h"
#include "FeedbackMailbox.h"
#include "SystemTabRoutes.h"

#include "platform/sdk/ChatClientService.h"
#include "platform/sdk/ChatMailbox.h"

#include <QUuid>

namespace {

class FeedbackMailboxTest : public DevServerTest
{
protected:
    void SetUp() override
    {
        DevServerTest::SetUp();
        ASSERT_TRUE(chatService.isValid());
        server->context().chatServiceFolder = chatService.path();
    }

    // What a chat client sends to "admin", kept by the service as it keeps every sent message.
    void writeToAdmin(const QString& from, const QString& text)
    {
        ChatMessage message;
        message.messageId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        message.from = from;
        message.to = FeedbackMailbox::chatAccount();
        message.timestamp = QDateTime::currentDateTimeUtc();
        message.messageBodies = {ChatMessageBody::textBody(text)};
        ASSERT_TRUE(ChatClientService::inFolder(chatService.path()).keepForRecipients(message));
    }

    QList<QVariantMap> feedbacks()
    {
        return server->context().database.rows(
            QStringLiteral("SELECT id, user_id, content, chat_account, answer FROM feedbacks ORDER BY id"));
    }

    QTemporaryDir chatService;
};

} // namespace

TEST_F(FeedbackMailboxTest, WhatUsersWriteToAdminIsFeedbackOnceEachAndTheAnswerReachesTheirConversation)
{
    const DevServerMember user = member(QStringLiteral("13700000011"));
    const QString userChat = AccountRecords::chatAccountOfUser(user.id);
    const QString text = QStringLiteral("秤的读数<b>偏高</b>\n第二行");
    writeToAdmin(userChat, text);
    writeToAdmin(QStringLiteral("quenvarexpert3"), QStringLiteral("专家的反馈"));

    FeedbackMailbox mailbox(server->context());
    EXPECT_EQ(mailbox.takeIn(), 2);
    EXPECT_EQ(mailbox.takeIn(), 0) << "each message is taken in once";
    const QList<QVariantMap> kept = feedbacks();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].value("user_id").toLongLong(), user.id);
    EXPECT_EQ(kept[0].value("content").toString(), text);
    EXPECT_EQ(kept[0].value("chat_account").toString(), userChat);
    EXPECT_TRUE(kept[1].value("user_id").isNull()) << "a chat account that is none of the server's accounts";
    const qint64 id = kept[0].value("id").toLongLong();
    EXPECT_TRUE(logLines.filter(QStringLiteral("feedback %1 from %2 in the chat").arg(id).arg(userChat)).size() == 1)
        << logLines.join('\n').toStdString();

    const DevServerAdmin::Outcome answered = DevServerAdmin(server->context()).answerFeedback(id, QStringLiteral("已收到，谢谢！"));
    ASSERT_TRUE(answered.done) << answered.text.toStdString();
    const QList<ChatMessage> arrived = ChatMailbox(userChat, chatService.path()).takeAll();
    ASSERT_EQ(arrived.size(), 1);
    EXPECT_EQ(arrived[0].from, FeedbackMailbox::chatAccount());
    EXPECT_EQ(arrived[0].to, userChat);
    EXPECT_EQ(arrived[0].summaryText(), QStringLiteral("已收到，谢谢！"));
    EXPECT_EQ(feedbacks()[0].value("answer").toString(), QStringLiteral("已收到，谢谢！"));
    EXPECT_TRUE(ChatMailbox(QStringLiteral("quenvarexpert3"), chatService.path()).takeAll().isEmpty());
}

// Feedback written just before the keeper's command is answered too: the command takes in first.
TEST_F(FeedbackMailboxTest, TheKeepersAnswerTakesInWhatWaitsAndSaysWhyItCannotAnswer)
{
    const DevServerMember user = member(QStringLiteral("13700000012"));
    const QString userChat = AccountRecords::chatAccountOfUser(user.id);
    writeToAdmin(userChat, QStringLiteral("能加个功能吗"));
    ASSERT_EQ(post(QStringLiteral("v5/feedbacks"), {{"content", QStringLiteral("页面上的反馈")}}).code(), ApiReply::Success);

    DevServerAdmin admin(server->context());
    ASSERT_TRUE(admin.answerFeedback(2, QStringLiteral("好的")).done) << "the chat's feedback, after the page's";
    EXPECT_EQ(ChatMailbox(userChat, chatService.path()).takeAll().size(), 1);

    struct Case {
        qint64 id;
        QString text;
        bool withChatService;
        const char* says;
    };
    const Case cases[] = {
        {1, QStringLiteral("好的"), true, "came from the feedback page"},
        {99, QStringLiteral("好的"), true, "no feedback 99"},
        {2, QStringLiteral("  "), true, "has no text"},
        {2, QStringLiteral("好的"), false, "--chat-service"},
    };
    for (const Case& c : cases) {
        server->context().chatServiceFolder = c.withChatService ? chatService.path() : QString();
        const DevServerAdmin::Outcome outcome = admin.answerFeedback(c.id, c.text);
        EXPECT_FALSE(outcome.done) << c.says;
        EXPECT_TRUE(outcome.text.contains(QLatin1String(c.says))) << outcome.text.toStdString();
    }
    EXPECT_TRUE(ChatMailbox(userChat, chatService.path()).takeAll().isEmpty()) << "no answer went";
}

// The chat is no way past the feedback page's bounds: its length and its number an hour. What is
// not kept is said to the writer in the chat, and no log line holds a writer's text.
TEST_F(FeedbackMailboxTest, FeedbackInTheChatKeepsThePagesBoundsAndTheWriterIsToldWhy)
{
    const DevServerMember user = member(QStringLiteral("13700000013"));
    const QString userChat = AccountRecords::chatAccountOfUser(user.id);
    FeedbackMailbox mailbox(server->context());
    const QString tooLong(SystemTabRoutes::maxFeedbackUnits + 1, QChar(u'长'));
    writeToAdmin(userChat, tooLong);
    // Larger than any text the page takes, and than the file read for one.
    writeToAdmin(userChat, QString(int(FeedbackMailbox::maxMessageBytes), QChar(u'大')));
    EXPECT_EQ(mailbox.takeIn(), 0);
    EXPECT_TRUE(feedbacks().isEmpty());
    EXPECT_EQ(logLines.filter(QStringLiteral("went unread")).size(), 1) << logLines.join('\n').toStdString();

    const int perHour = server->context().bounds.feedbacksPerHour;
    for (int i = 0; i < perHour + 2; ++i)
        writeToAdmin(userChat, QStringLiteral("第%1条").arg(i));
    EXPECT_EQ(mailbox.takeIn(), perHour);
    EXPECT_EQ(feedbacks().size(), perHour);
    EXPECT_EQ(feedbacks().last().value("content").toString(), QStringLiteral("第%1条").arg(perHour - 1));

    // Told once that it was too long and once that it was too much, however many followed.
    QStringList told;
    for (const ChatMessage& answer : ChatMailbox(userChat, chatService.path()).takeAll())
        told << answer.summaryText();
    EXPECT_EQ(told, (QStringList{RefusalText::feedbackTooLong, RefusalText::tooMuchFeedback}));
    EXPECT_EQ(mailbox.takeIn(), 0) << "nothing waits in the mailbox";
    for (const QString& line : logLines)
        EXPECT_LT(line.size(), 200) << line.left(200).toStdString();
}
