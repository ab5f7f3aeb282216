#pragma once

#include <QStringList>

// The preferences of a signed-in home that lost entries but still read (a file cut short within
// an entry, a value that does not decode, or keys every signed-in home holds missing): the home
// stays signed in, the user hears of it, and what the home's other files and the server still
// hold is taken back: the bound scale the link connects to, the account shown at sign-in, the
// push switch, the chat account. A file that does not read at all is set aside and leads to the
// sign-in screen instead (`RootScreenChoice`).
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

} // namespace PreferencesRecovery
