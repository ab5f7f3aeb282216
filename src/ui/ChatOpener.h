#pragma once

#include <QString>

class NavigationController;

// Opens a one-to-one chat from a screen that names a partner: the conversation is with the
// partner's chat account, the title is the name the screen shows.
class ChatOpener
{
public:
    // Pushes the chat on `navigation`. A partner the server gave no chat account cannot be
    // written to: the user is told so and nothing opens. False when nothing opened.
    static bool openWithPartner(NavigationController* navigation, const QString& chatAccount, const QString& title);
    static QString noChatAccountText();
};
