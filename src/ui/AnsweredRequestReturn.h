#pragma once

#include <QString>

class ViewController;

// After a request from the system messages was answered on a page (a profile, a circle): notes
// the answered message under "operateMsgUUId" for the list, and goes back to the list on the
// page's stack.
namespace AnsweredRequestReturn {

void storeAndReturn(ViewController* page, const QString& messageId);

} // namespace AnsweredRequestReturn
