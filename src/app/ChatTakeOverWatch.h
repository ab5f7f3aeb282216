#pragma once

#include "platform/sdk/ChatClientDelegate.h"

// Ends the account on this phone once its chat session ended elsewhere: its chat account signed
// in on another phone, or the server ended the session (the password was reset there). The chat
// client has signed out already; the rest goes as after a refusal that ended the session, without
// waiting for the next request to learn it.
class ChatTakeOverWatch : public ChatClientDelegate
{
public:
    // Listens to the shared chat client for the life of the process; once is enough.
    static void install();

    void didLoginFromOtherDevice() override;
    void didEndSessionByServer() override;
};
