#pragma once

class QNetworkAccessManager;

// Every network access manager runs its connections on a thread of its own. At the quit these
// threads must end while the application object still exists: one left running handles a
// request queued just before the quit while the program's static objects are being destroyed,
// and the exit crashes. The app's managers are tracked here so the quit can end them all.
namespace NetworkThreads {

// Remembers the manager until it is destroyed.
void track(QNetworkAccessManager* manager);
// Ends the thread of every tracked manager; a later request of a manager starts a new one.
void endAll();

} // namespace NetworkThreads
