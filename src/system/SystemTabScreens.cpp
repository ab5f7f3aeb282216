#include "system/SystemTabScreens.h"

#include "ui/PlaceholderViewController.h"

namespace {

SystemTabScreens::ChatFactory& chatFactory()
{
    static SystemTabScreens::ChatFactory factory;
    return factory;
}

SystemTabScreens::ScreenFactory& systemMessagesFactory()
{
    static SystemTabScreens::ScreenFactory factory;
    return factory;
}

} // namespace

void SystemTabScreens::setChatFactory(ChatFactory factory)
{
    chatFactory() = std::move(factory);
}

void SystemTabScreens::setSystemMessagesFactory(ScreenFactory factory)
{
    systemMessagesFactory() = std::move(factory);
}

ViewController* SystemTabScreens::makeChat(const QString& chatter, const QString& title, const QString& isAdmin)
{
    if (chatFactory())
        if (ViewController* chat = chatFactory()(chatter, title, isAdmin))
            return chat;
    return new PlaceholderViewController(title);
}

ViewController* SystemTabScreens::makeSystemMessages()
{
    if (systemMessagesFactory())
        if (ViewController* list = systemMessagesFactory()())
            return list;
    return new PlaceholderViewController(QStringLiteral("系统消息"));
}
