#pragma once

// SIGTERM (the session ending, a system shutting down, `kill`) ends the program through its
// event loop, as quitting it does: what the app does at its end (its termination handler) runs,
// instead of the default action that ends the process where it stands. A quit that takes longer
// than `longestQuitSeconds` (the main thread held up in some long work) ends the process then.
namespace TerminationSignal {

// A quit the signal asked for that has not ended the process by then ends it at once.
constexpr unsigned longestQuitSeconds = 10;

// Call once the application object exists.
void quitOnTerminate();

} // namespace TerminationSignal
