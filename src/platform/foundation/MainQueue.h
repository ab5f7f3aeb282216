#pragma once

#include <functional>

// Delivery onto the main thread's run loop, as a new task: never inside the caller's frame.
namespace MainQueue {

// Runs `task` on the main thread after the current event has been handled. Safe from any thread.
void post(std::function<void()> task);
// Runs `task` on the main thread after `milliseconds`.
void after(int milliseconds, std::function<void()> task);
bool isMainThread();

} // namespace MainQueue
