#include "people/MySystemMessagesViewController.h"

#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"

MySystemMessagesViewController::MySystemMessagesViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("MySystemMessagesViewController"));
    setTitle(QStringLiteral("系统消息"));
}

void MySystemMessagesViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    UserDefaults& defaults = UserDefaults::standard();
    const QString key = QStringLiteral("operateMsgUUId");
    if (!defaults.contains(key))
        return;
    const int answered = NumberText::intValue(defaults.objectForKey(key));
    for (int i = 0; i < m_pending.size(); ++i) {
        if (NumberText::intValue(m_pending.at(i).toMap().value(QStringLiteral("id"))) == answered) {
            m_pending.removeAt(i);
            break;
        }
    }
    defaults.removeObjectForKey(key);
    defaults.synchronize();
}
