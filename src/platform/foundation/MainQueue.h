#pragma once

#include <functional>

// Delivery onto the main thread's run loop, as a new task: never inside the caller's frame.
namespace MainQueue {

// Runs `task` on the main thread after the current event has been handled. Safe from any thread.
void post(std::function<void()> task);
// Runs `task` on the main thread once the windows have drawn what the current event changed: after
// the repaints asked for so far, which wait behind every other posted event.
void postAfterDrawing(std::function<void()> task);
// Runs `task` on the main thread after `milliseconds`.
void after(int milliseconds, std::function<void()> task);
bool isMainThread();

} // namespace MainQueue
