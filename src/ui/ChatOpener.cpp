#include "ui/ChatOpener.h"

#include "platform/kit/NavigationController.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"

bool ChatOpener::openWithPartner(NavigationController* navigation, const QString& chatAccount, const QString& title)
{
    if (!navigation)
        return false;
    if (chatAccount.trimmed().isEmpty()) {
        CommonHelp::alertWithMessage(noChatAccountText());
        return false;
    }
    navigation->pushViewController(Destinations::chat.make(chatAccount, title, QStringLiteral("0")), true);
    return true;
}

QString ChatOpener::noChatAccountText()
{
    return QStringLiteral("暂时无法给对方发消息！");
}
