#pragma once

// SIGTERM (the session ending, a system shutting down, `kill`) ends the program through its
// event loop, as quitting it does: what the app does at its end (its termination handler) runs,
// instead of the default action that ends the process where it stands.
namespace TerminationSignal {

// Call once the application object exists.
void quitOnTerminate();

} // namespace TerminationSignal
