#include "app/ChatWiring.h"

#include "app/DamagedFileAlert.h"
#include "chat/ChatViewController.h"
#include "chat/MyPersonalMessagesViewController.h"
#include "chat/MySystemMessagesViewController.h"
#include "people/FamilyAndFriendInfoViewController.h"
#include "platform/sdk/ChatMessageStore.h"
#include "ui/Destinations.h"

namespace ChatWiring {

void install()
{
    Destinations::chat.install([](const QString& chatter, const QString& title, const QString& isAdmin) {
        auto* chat = new ChatViewController(chatter, false);
        chat->setTitle(title);
        chat->setIsAdmin(isAdmin);
        return chat;
    });
    Destinations::systemMessages.install([] { return new MySystemMessagesViewController; });
    Destinations::personalMessages.install([] {
        auto* list = new MyPersonalMessagesViewController;
        list->setTitle(QStringLiteral("会员私信"));
        return list;
    });
    Destinations::answeringProfilePage.install(
        [](const QVariantList& purview, int goType, const QVariantMap& info, const QString& messageId) {
            auto* page = new FamilyAndFriendInfoViewController;
            page->setType(QStringLiteral("3"));
            page->setFamilyInfo(info);
            page->setPurview(purview);
            page->setGoType(goType);
            page->setMessageID(messageId);
            return page;
        });
    DamagedFileAlert::sayWhenOwed(ChatMessageStore::setAside(), &ChatMessageStore::damagedAlert,
                                  QStringLiteral("chatMessagesDamaged"));
    DamagedFileAlert::sayWhenHeard(ChatMessageStore::unreadableNow(), QStringLiteral("chatMessagesUnreadable"));
}

} // namespace ChatWiring
