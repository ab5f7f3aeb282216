#include "people/PeopleEntries.h"

#include "history/HistoryViewController.h"
#include "people/PeopleDestinations.h"

#include <QStringList>

namespace PeopleEntries {

void install()
{
    PeopleDestinations::setFactory(QStringLiteral("HistoryViewController"), [](const QVariantMap& inputs) {
        // Another person's history, with the days the profile page has fetched for it.
        auto* history = new HistoryViewController;
        history->setTotalArrayDayss(inputs.value(QStringLiteral("totalArrayDayss")).toStringList());
        history->setUserId(inputs.value(QStringLiteral("userId")).toString());
        history->setUserInfo(inputs.value(QStringLiteral("userInfo")).toMap());
        history->setType(inputs.value(QStringLiteral("type")).toString());
        return history;
    });
}

} // namespace PeopleEntries
