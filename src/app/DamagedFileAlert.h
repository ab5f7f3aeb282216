#pragma once

#include <QString>

class ChangeNotice;

// Tells the user, over whatever screen shows then, that a file kept on the phone was found damaged
// and set aside: each time `setAside` is heard, an alert with the text behind `textKey`.
namespace DamagedFileAlert {

// Once per notice for the process: the listener lives as long as the application.
void sayWhenHeard(ChangeNotice& setAside, const QString& textKey);

} // namespace DamagedFileAlert
