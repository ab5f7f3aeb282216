#pragma once

#include <QStringList>

// The preferences of a signed-in home that lost lines (a file cut short within a line, a line
// with bytes or a value that do not read, a garbled header) or keys every signed-in home holds:
// the home stays signed in wherever the account's session still stands (in the preferences, the
// account's file or the store), the user hears how many lines were lost, and what the home's
// other files and the server still hold is taken back: the session, the bound scale the link
// connects to, the account shown at sign-in, the push switch, the chat account. Preferences that
// cannot be read now are no damage: `RootScreenChoice` waits for them.
namespace PreferencesRecovery {

// Every sign-in and registration writes these, and the first start of each version the push
// switch, which every wipe keeps.
const QStringList& keysOfASignedInHome();

// Whether the preferences as read at this start lost entries under a signed-in account.
bool isDamaged();

// Run at start before anything writes the preferences: when they are damaged, takes back at once
// what the home's files hold, asks the server for the rest and tells the user over the first
// screen. True when it found them damaged.
bool recoverAtStart();

// The bound scales' file was found damaged and set aside (now, or by a run that ended before it
// took them back): they come back from the account as the server holds it, and the link's chosen
// scale with them when none is chosen.
void takeBoundScalesBack();

} // namespace PreferencesRecovery
