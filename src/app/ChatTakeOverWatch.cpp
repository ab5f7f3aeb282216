#include "app/ChatTakeOverWatch.h"

#include "api/SessionEnd.h"
#include "platform/sdk/ChatClient.h"
#include "store/QuenvarUserDefault.h"
#include "ui/SignInScreenRoute.h"

void ChatTakeOverWatch::install()
{
    static ChatTakeOverWatch watch;
    ChatClient::sharedClient()->addDelegate(&watch);
}

void ChatTakeOverWatch::didLoginFromOtherDevice()
{
    // Nobody signed in: the sign-in screen is already what shows.
    if (QuenvarUserDefault::GetCurrentUser().isEmpty())
        return;
    SignInScreenRoute::endSession(nullptr);
}

void ChatTakeOverWatch::didEndSessionByServer()
{
    if (QuenvarUserDefault::GetCurrentUser().isEmpty())
        return;
    // The server ends the account's chat session only when its password was reset.
    SignInScreenRoute::endSession(nullptr, SessionEnd::passwordResetText());
}
