#pragma once

#include "platform/sdk/ChatClientDelegate.h"

// Ends the account on this phone once its chat account signed in on another one: the chat client
// has signed out already, and the rest goes as after a session the server says was taken over,
// without waiting for the next request to learn it.
class ChatTakeOverWatch : public ChatClientDelegate
{
public:
    // Listens to the shared chat client for the life of the process; once is enough.
    static void install();

    void didLoginFromOtherDevice() override;
};
