#include "ui/AnsweredRequestReturn.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ViewController.h"

namespace AnsweredRequestReturn {

void storeAndReturn(ViewController* page, const QString& messageId)
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(messageId, QStringLiteral("operateMsgUUId"));
    defaults.synchronize();
    NavigationController* navigation = page->navigationController();
    if (!navigation)
        return;
    const QList<ViewController*> stack = navigation->viewControllers();
    for (int i = int(stack.size()) - 1; i >= 0; --i) {
        // The list is a screen of the chat, known here by its class name.
        if (qstrcmp(stack.at(i)->metaObject()->className(), "MySystemMessagesViewController") == 0) {
            navigation->popToViewController(stack.at(i), true);
            return;
        }
    }
}

} // namespace AnsweredRequestReturn
