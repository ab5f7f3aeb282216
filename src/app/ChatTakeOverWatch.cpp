#include "app/ChatTakeOverWatch.h"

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
    SignInScreenRoute::signOutAfterSessionKicked(nullptr);
}
