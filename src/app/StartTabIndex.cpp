#include "app/StartTabIndex.h"

#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"

QString StartTabIndex::key()
{
    return QStringLiteral("startViewControllerIndex");
}

int StartTabIndex::read()
{
    UserDefaults& defaults = UserDefaults::standard();
    const QString stored = defaults.stringForKey(key());
    const int index = NumberText::intValue(stored);
    if (!stored.isEmpty() && index >= 0 && index < tabCount)
        return index;
    // Written with the start's other defaults, at the loop's next turn.
    defaults.setObject(QStringLiteral("0"), key());
    return 0;
}
