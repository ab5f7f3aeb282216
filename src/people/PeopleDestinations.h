#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

class ViewController;

// The screens of other parts of the app that the people pages open, by the screen's class name
// with the inputs the opener gives it ("UserInfoViewController" {"name", "isAddUser",
// "userInfo"}, "HistoryViewController" {"totalArrayDayss", "userId", "userInfo", "type"},
// "PostsListViewController" {"listCategory", "view_id"}, "FocusOnCircleAndHealthExpertsViewController"
// {"userId"}, "ClubEssenceAndServeViewController" and "CreatedCircleHomeViewController"
// {"circle"}). The app installs a factory per screen as the screen is built; until then a
// placeholder named after the screen carries the inputs as properties.
class PeopleDestinations
{
public:
    using Factory = std::function<ViewController*(const QVariantMap& inputs)>;

    static ViewController* make(const QString& screenName, const QVariantMap& inputs = {});
    // An empty factory brings the placeholder back.
    static void setFactory(const QString& screenName, Factory factory);
};
