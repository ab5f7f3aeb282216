// The customer-service chat from its sign-up, against the dev server program and its chat-service
// folder: a new user writes from the system tab's 反馈, the dev server takes the message in as
// feedback, the keeper answers with his command, and the user sees the answer's badge on 反馈 and
// reads the answer in the conversation.
#include "ChatRoadSteps.h"
#include "DevServerProcess.h"
#include "SqliteFileQuery.h"

#include "chat/ChatViewController.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/FittingLabel.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TableView.h"
#include "platform/kit/Window.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/ChatMessageStore.h"
#include "system/SystemListTableViewCell.h"
#include "system/SystemViewController.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kFeedbackWriterPhone = QStringLiteral("13900139031");

using ChatRoadSteps::messageLines;
using ChatRoadSteps::settleRows;
using ChatRoadSteps::waitUntil;

class FeedbackChatRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid() && phone.isValid() && chatService.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        server->setOptions({QStringLiteral("--chat-service"), chatService.path()});
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        AppSettings::set(QStringLiteral("chat-service"), chatService.path());
        ChatRoadSteps::prepareTheApp();
    }
    void TearDown() override
    {
        TestUi::dismissAlerts();
        window.reset();
        TestUi::settle();
        AppSettings::set(QStringLiteral("chat-service"), QString());
        ChatRoadSteps::undoTheAppPreparation();
    }

    // The feedback row's cell, scrolled into sight; null when the table has none.
    SystemListTableViewCell* feedbackRow()
    {
        TableView* table = tab->tableView();
        for (int section = 0; section < table->numberOfSections(); ++section) {
            for (int row = 0; row < table->numberOfRows(section); ++row) {
                table->scrollToRow({section, row}, TableView::ScrollPosition::Middle);
                TestUi::settle();
                auto* cell = qobject_cast<SystemListTableViewCell*>(table->cellForRow({section, row}));
                if (cell && cell->systemModel().title == QStringLiteral("反馈"))
                    return cell;
            }
        }
        return nullptr;
    }

    // What the feedback row's badge shows: its number, or empty while hidden.
    QString feedbackBadge()
    {
        SystemListTableViewCell* row = feedbackRow();
        QWidget* badge = tab->feedbackBadge();
        if (!row || !badge || !badge->isVisible() || !row->isAncestorOf(badge))
            return QString();
        return tab->feedbackBadgeLabel()->text();
    }

    // 反馈 opens the conversation with "admin" once the chat account is signed in.
    ChatViewController* openFeedback()
    {
        TestUi::dismissAlerts();
        SystemListTableViewCell* row = feedbackRow();
        EXPECT_NE(row, nullptr);
        if (!row)
            return nullptr;
        TestUi::tap(row);
        TestUi::settle();
        ChatViewController* chat = nullptr;
        waitUntil([&] { return (chat = qobject_cast<ChatViewController*>(navigation->topViewController())); });
        return chat;
    }

    // The keeper's command, as he runs it beside the running server.
    QString keeperAnswers(qint64 feedbackId, const QString& text)
    {
        QProcess keeper;
        keeper.start(QStringLiteral(QUENVAR_DEVSERVER_PROGRAM),
                     {QStringLiteral("--data"), data.path(), QStringLiteral("--chat-service"), chatService.path(),
                      QStringLiteral("--answer-feedback"), QString::number(feedbackId), QStringLiteral("--answer"), text});
        EXPECT_TRUE(keeper.waitForFinished(10000));
        EXPECT_EQ(keeper.exitCode(), 0) << keeper.readAllStandardError().toStdString();
        return QString::fromLocal8Bit(keeper.readAllStandardOutput());
    }

    QString databasePath() const { return QDir(data.path()).filePath(QStringLiteral("devserver.sqlite")); }

    QTemporaryDir data;
    QTemporaryDir phone;
    QTemporaryDir chatService;
    std::unique_ptr<DevServerProcess> server;
    std::unique_ptr<Window> window;
    QPointer<SystemViewController> tab;
    QPointer<NavigationController> navigation;
};

} // namespace

TEST_F(FeedbackChatRoadTest, AUserWritesFromFeedbackTheKeeperAnswersAndTheUserReadsItWithItsBadge)
{
    ChatClient* chat = ChatClient::sharedClient();
    ChatRoadSteps::startThePhone(window, phone.path());
    ASSERT_TRUE(ChatRoadSteps::registerInTheApp(window.get(), kFeedbackWriterPhone, QStringLiteral("pass-5678"), QStringLiteral("xiaofan")))
        << server->log().toStdString();
    tab = new SystemViewController;
    navigation = ChatRoadSteps::showRoot(window.get(), tab);

    // ---- The registration signed the chat account in; 反馈 opens the conversation with "admin" ----
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn(); })) << server->log().toStdString();
    SystemListTableViewCell* row = feedbackRow();
    ASSERT_NE(row, nullptr);
    TestUi::tap(row);
    TestUi::settle();
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn(); })) << server->log().toStdString();
    // Meanwhile the feedback page opened, greeting; the user goes back.
    TestUi::dismissAlerts();
    navigation->popToRootViewController(false);
    TestUi::settle();
    ChatViewController* feedback = openFeedback();
    ASSERT_NE(feedback, nullptr);
    EXPECT_EQ(feedback->chatter(), QStringLiteral("admin"));
    settleRows(feedback);
    ChatRoadSteps::typeAndSend(feedback, QStringLiteral("称重时读数偶尔跳动"));
    // Under the service's greeting, which the conversation opens with.
    ASSERT_TRUE(waitUntil([&] {
        settleRows(feedback);
        return messageLines(feedback).size() == 2 && messageLines(feedback).last() == QStringLiteral("> 称重时读数偶尔跳动");
    })) << messageLines(feedback).join(" | ").toStdString();
    EXPECT_TRUE(messageLines(feedback).first().startsWith(QStringLiteral("< 亲爱的Telvoria用户")));
    ASSERT_TRUE(waitUntil([&] { return chat->messageStore()->messagesBeingDelivered().isEmpty(); }));

    // ---- The dev server takes it in as feedback, with the writer's account ----
    ASSERT_TRUE(waitUntil([&] {
        return !querySqliteFile(databasePath(), "SELECT id FROM feedbacks WHERE content = '称重时读数偶尔跳动'").isEmpty();
    })) << server->log().toStdString();
    const QList<QStringList> kept =
        querySqliteFile(databasePath(), "SELECT f.id, u.login FROM feedbacks f JOIN users u ON u.id = f.user_id");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0][1], kFeedbackWriterPhone);
    // The row is written before the line reaches the server's output.
    EXPECT_TRUE(waitUntil([&] { return server->log().contains(QStringLiteral("feedback %1 from").arg(kept[0][0])); }))
        << server->log().toStdString();

    // ---- Back on the tab, the keeper's answer shows as 1 on 反馈 ----
    navigation->popToRootViewController(false);
    TestUi::settle();
    EXPECT_EQ(feedbackBadge(), QString());
    EXPECT_TRUE(keeperAnswers(kept[0][0].toLongLong(), QStringLiteral("您好，请把秤放在坚硬平整的地面上")).contains("answered"));
    ASSERT_TRUE(waitUntil([&] { return feedbackBadge() == QStringLiteral("1"); })) << feedbackBadge().toStdString();
    TestUi::saveScreenshot(window.get(), "feedback_chat_answer_badge_568");

    // ---- 反馈 shows the answer under the question, and reading it clears the badge ----
    feedback = openFeedback();
    ASSERT_NE(feedback, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        settleRows(feedback);
        return messageLines(feedback).mid(1)
               == QStringList{QStringLiteral("> 称重时读数偶尔跳动"), QStringLiteral("< 您好，请把秤放在坚硬平整的地面上")};
    })) << messageLines(feedback).join(" | ").toStdString();
    TestUi::saveScreenshot(window.get(), "feedback_chat_answer_568");
    navigation->popToRootViewController(false);
    TestUi::settle();
    ASSERT_TRUE(waitUntil([&] { return feedbackBadge().isEmpty(); })) << "read once the conversation was open";
}
