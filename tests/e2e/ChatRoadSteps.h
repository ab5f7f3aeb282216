#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ChatViewController;
class CircleTheMainViewController;
class FamilyAndFriendInfoViewController;
class ManagerCategoryPersonViewController;
class MyListTableViewCell;
class MyPersonalMessagesViewController;
class MyViewController;
class NavigationController;
class ViewController;
class Window;

// What the chat roads through the app do and read, as a user does and reads it, on phones that
// meet in one chat-service folder.
namespace ChatRoadSteps {

bool waitUntil(const std::function<bool()>& condition, int milliseconds = 10000);

// What every phone's app needs for these roads: the scale binding that follows a registration
// is another road, and SMS codes come at once. Undone at the end of a test.
void prepareTheApp();
void undoTheAppPreparation();
// The app starts on the phone whose home is `home`: a new window, no post known to be gone yet,
// and the chat client's own start, which signs the last chat account in again.
void startThePhone(std::unique_ptr<Window>& window, const QString& home);
NavigationController* showRoot(Window* window, ViewController* root);

// A new user registers in the app; false, with the failure added, when he did not get through.
bool registerInTheApp(Window* window, const QString& phone, const QString& password, const QString& name);
// The my page's add panel asks the account of that phone to be a friend.
void askForAFriend(MyViewController* page, const QString& phone);
// The system tab's messages open the first pending request's sender, whose page agrees to it;
// `onTheSendersPage` looks at the page first.
void agreeToTheFirstRequest(Window* window,
                            const std::function<void(FamilyAndFriendInfoViewController*)>& onTheSendersPage = {});
// The user signs out from the screen on show and in again on the sign-in screen; where the
// sign-in lands is the caller's to wait for.
void signOutAndInAgain(Window* window, const QString& phone, const QString& password);
// The keeper's command makes the account of that phone a circle manager; the circle's id, or
// empty with the failure added.
QString makeManager(const QString& dataFolder, const QString& phone);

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

// 会员 → 全部会员 on the manager's home, its first member listed; null when a step failed.
ManagerCategoryPersonViewController* openAllMembers(CircleTheMainViewController* home);
// 会员 → 全部会员 → the first member's "会话" on the manager's home; null when a step failed.
ChatViewController* openMemberChat(CircleTheMainViewController* home);
// The manager's side menu's "会员私信", once its first page listed someone; null when a step failed.
MyPersonalMessagesViewController* openPersonalMessages(CircleTheMainViewController* home);

} // namespace ChatRoadSteps
