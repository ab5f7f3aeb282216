#pragma once

// For crash tests: the app ends at once (SIGKILL, nothing flushed) when it reaches the step that
// $QUENVAR_KILL_AT names. Without that variable it does nothing.
namespace KillPoint {

void reach(const char* step);

} // namespace KillPoint
