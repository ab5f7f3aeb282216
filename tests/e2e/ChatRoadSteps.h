#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class ChatViewController;
class CircleTheMainViewController;
class MyListTableViewCell;
class MyViewController;

// What the chat roads through the app do and read, as a user does and reads it.
namespace ChatRoadSteps {

bool waitUntil(const std::function<bool()>& condition, int milliseconds = 10000);

// What a chat screen lists, one line a message: "> " sent, "< " received, then the text or [图片].
QStringList messageLines(ChatViewController* chat);
// Lets the screen's row work and what it hands the main thread settle.
void settleRows(ChatViewController* chat);
void typeAndSend(ChatViewController* chat, const QString& text);
// Waits until the chat lists exactly these lines.
bool waitForLines(ChatViewController* chat, const QStringList& lines);
// Waits until the list has scrolled to its end, the newest message in sight (for a picture).
bool waitForTheNewestInSight(ChatViewController* chat);

// The signed-in account's unread messages from a chat account.
int unreadFrom(const QString& chatAccount);
// The my page's row of the person shown under that name, in the list on show; null if none.
MyListTableViewCell* rowNamed(MyViewController* page, const QString& name);
// The unread count its badge shows, 0 without a badge; -1 when there is no such row.
int badgeOf(MyViewController* page, const QString& name);

// 会员 → 全部会员 → the first member's "会话" on the manager's home; null when a step failed.
ChatViewController* openMemberChat(CircleTheMainViewController* home);

} // namespace ChatRoadSteps
