#pragma once

#include "platform/foundation/AlertOwed.h"

#include <QString>

#include <functional>

class ChangeNotice;

// Tells the user, over whatever screen shows then, that a file kept on the phone was found damaged
// and set aside: each time `setAside` is heard, an alert with the text behind `textKey`.
namespace DamagedFileAlert {

// Once per notice for the process: the listener lives as long as the application.
void sayWhenHeard(ChangeNotice& setAside, const QString& textKey);

// As sayWhenHeard, for an alert its file's reader notes as owed before the file moves: shown now
// when a run that ended before the user saw it left it owed, and whenever heard while it is owed;
// told once the user answered it. `owed` gives the note of the home in use.
void sayWhenOwed(ChangeNotice& setAside, std::function<AlertOwed()> owed, const QString& textKey);

} // namespace DamagedFileAlert
