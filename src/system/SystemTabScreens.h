#pragma once

#include <QString>

#include <functional>

class ViewController;

// The screens of other parts that the system tab opens but does not build: the chat with a
// partner and the system-message list. Their parts install the makers (main); until then a
// placeholder with the screen's title stands in.
class SystemTabScreens
{
public:
    // (partner's chat name, title, isAdmin "1" or "0")
    using ChatFactory = std::function<ViewController*(const QString& chatter, const QString& title, const QString& isAdmin)>;
    using ScreenFactory = std::function<ViewController*()>;

    static void setChatFactory(ChatFactory factory);
    static void setSystemMessagesFactory(ScreenFactory factory);

    static ViewController* makeChat(const QString& chatter, const QString& title, const QString& isAdmin);
    static ViewController* makeSystemMessages();
};
