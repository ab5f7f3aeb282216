#include "app/LostFileRebuilds.h"

#include "account/rules/ChatSignIn.h"
#include "app/PreferencesRecovery.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/ChatClientService.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "store/QuenvarUserDefault.h"
#include "system/ReminderSchedule.h"

#include <QCoreApplication>

namespace LostFileRebuilds {

namespace {

bool signedIn()
{
    return !QuenvarUserDefault::GetCurrentUser().isEmpty() && !QuenvarUserDefault::NeedToLoad();
}

// The reminders the settings hold on are scheduled again; signed out, there are none.
void rebuildReminders()
{
    if (!LocalNotificationCenter::scheduleRebuildOwed())
        return;
    if (signedIn())
        ReminderSchedule::apply();
    LocalNotificationCenter::scheduleRebuilt();
}

// The stored chat account signs in, which writes the automatic sign-in's file anew and ends what
// is owed.
void signInToChatAgain()
{
    ChatClient* client = ChatClient::sharedClient();
    if (client->isLoggedIn() || !ChatClient::autoLoginOwed() || !signedIn())
        return;
    ChatSignIn::shared()->signInWithStoredAccount();
}

} // namespace

void install()
{
    static bool listening = false;
    if (!listening) {
        listening = true;
        LocalNotificationCenter::scheduleSetAside().listen(qApp, rebuildReminders);
        QuenvarUserDefault::boundScalesSetAside().listen(qApp, PreferencesRecovery::takeBoundScalesBack);
        ChatClient::autoLoginSetAside().listen(qApp, signInToChatAgain);
        ChatClientService::recordsSetAside().listen(qApp, signInToChatAgain);
    }
    rebuildReminders();
    PreferencesRecovery::takeBoundScalesBack();
    signInToChatAgain();
}

} // namespace LostFileRebuilds
