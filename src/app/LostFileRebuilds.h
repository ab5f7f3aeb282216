#pragma once

// Files the app builds again from what it still holds once one is found damaged and set aside:
// the reminders' schedule from the reminder settings, the bound scales from the account as the
// server holds it, the chat's automatic sign-in (and the chat service's record of the account)
// from the stored chat account. Each is owed from
// before its file moved until it is rebuilt, so that a kill on the way leaves it to the next start.
namespace LostFileRebuilds {

// Rebuilds what an earlier run left owed, and whatever this run finds damaged from then on.
void install();

} // namespace LostFileRebuilds
