#include "ChatRoadSteps.h"

#include "chat/ChatToolBar.h"
#include "chat/ChatViewController.h"
#include "community/admin/CircleTheMainViewController.h"
#include "community/admin/ManagerCategoryPersonViewController.h"
#include "community/admin/ManagerCategoryViewController.h"
#include "people/MyListTableViewCell.h"
#include "people/MyViewController.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextField.h"
#include "platform/sdk/ChatClient.h"

#include "support/Ui.h"

#include <QLabel>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace ChatRoadSteps {

bool waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

QStringList messageLines(ChatViewController* chat)
{
    QStringList lines;
    for (const ChatRow& row : chat->dataSource()) {
        if (row.isTime)
            continue;
        const QString content = row.kind() == ChatMessageBody::Kind::Image ? QStringLiteral("[图片]") : row.textContent();
        lines << (row.isSender ? QStringLiteral("> ") : QStringLiteral("< ")) + content;
    }
    return lines;
}

void settleRows(ChatViewController* chat)
{
    for (int i = 0; i < 3 && chat; ++i) {
        chat->waitForRowWork();
        TestUi::settle();
    }
}

void typeAndSend(ChatViewController* chat, const QString& text)
{
    TextField* input = chat->chatToolBar()->inputField();
    TestUi::tap(input);
    TestUi::type(input, text);
    QTest::keyClick(input, Qt::Key_Return);
    settleRows(chat);
}

bool waitForLines(ChatViewController* chat, const QStringList& lines)
{
    return waitUntil([&] {
        settleRows(chat);
        return messageLines(chat) == lines;
    });
}

bool waitForTheNewestInSight(ChatViewController* chat)
{
    TableView* table = chat->tableView();
    return waitUntil([&] {
        settleRows(chat);
        const int end = std::max(0, table->contentSize().height() - table->height());
        return qAbs(table->contentOffset().y() - end) < 1;
    });
}

int unreadFrom(const QString& chatAccount)
{
    for (const ChatConversation& conversation : ChatClient::sharedClient()->conversations())
        if (conversation.chatter == chatAccount && !conversation.isGroup)
            return conversation.unreadMessagesCount;
    return 0;
}

MyListTableViewCell* rowNamed(MyViewController* page, const QString& name)
{
    TableView* table = page->tableView();
    for (int row = 0; row < table->numberOfRows(0); ++row) {
        auto* cell = qobject_cast<MyListTableViewCell*>(table->cellForRow({0, row}));
        if (cell && cell->userNameLabel()->text() == name)
            return cell;
    }
    return nullptr;
}

int badgeOf(MyViewController* page, const QString& name)
{
    MyListTableViewCell* row = rowNamed(page, name);
    if (!row)
        return -1;
    return row->messageView()->isVisible() ? row->messageLabel()->text().toInt() : 0;
}

ChatViewController* openMemberChat(CircleTheMainViewController* home)
{
    NavigationController* stack = home->navigationController();
    EXPECT_TRUE(waitUntil([&] { return home->circle().has_value() && !home->isBusy(); }));
    EXPECT_TRUE(TestUi::tap(TestUi::findWidget(home, "membersButton")));
    ManagerCategoryViewController* members = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (members = qobject_cast<ManagerCategoryViewController*>(stack->topViewController())); }));
    if (!members)
        return nullptr;
    auto* person = qobject_cast<ManagerCategoryPersonViewController*>(members->childAt(0));
    EXPECT_TRUE(waitUntil([&] { return person && TestUi::findWidget(person, "groupToggle_0") != nullptr; }));
    EXPECT_TRUE(TestUi::tap(TestUi::findWidget(person, "groupToggle_0")));  // 全部会员
    EXPECT_TRUE(waitUntil([&] { return TestUi::findWidget(person, "member_0_0") != nullptr; }));
    EXPECT_TRUE(TestUi::tap(TestUi::find(TestUi::findWidget(person, "member_0_0"), "talkButton")));
    ChatViewController* opened = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (opened = qobject_cast<ChatViewController*>(stack->topViewController())); }));
    return opened;
}

} // namespace ChatRoadSteps
