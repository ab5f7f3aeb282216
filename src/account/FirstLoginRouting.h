#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Where a signed-in account goes next, from the first-login list ("isFirstLoginIn": entries
// {"user_id", "loginIn_flag"}) kept across sign-outs. A circle manager (role 2) goes to the circle
// home, where the road looks at the role at all. Other accounts with bound scales go to the main
// screen; an account without scales goes there only when it has signed in on this phone before,
// else to the bind-a-scale page.
class FirstLoginRouting
{
public:
    enum class Next { MainScreen, CircleManagerHome, BindDevice };

    struct Decision {
        Next next = Next::MainScreen;
        bool appendsEntry = false;  // a new FirstLoginEntry is appended to the list
        bool operator==(const Decision& other) const
        {
            return next == other.next && appendsEntry == other.appendsEntry;
        }
    };

    // `role` is the account's role_type, or nothing on the roads that ignore it. Only the first
    // entry of the account counts; ids compare as integers.
    static Decision decide(const QVariantList& list, const QVariant& serverId, bool hasBoundScales,
                           std::optional<int> role);

    // {"user_id": "%d" of the server id's integer value, "loginIn_flag": "1"}.
    static QVariantMap entryFor(const QVariant& serverId);
    // Decides from the saved list, appends the account's entry when the decision says so, and
    // answers where the account goes.
    static Next routeSignedIn(const QVariant& serverId, bool hasBoundScales, std::optional<int> role);
    // Appends the account's entry to the list and saves the whole list.
    static void saveLoginFlag(QVariantList list, const QVariant& serverId);
};
