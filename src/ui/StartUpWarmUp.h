#pragma once

// Work the first paint needs that a worker thread can do while the window system starts. It
// reads the system's font configuration and font caches, then starts the threads of Qt's global
// pool, on which the painter splits large antialiased fills and picture conversions. Both are
// thread-safe, and started here neither is waited for on the main thread before the first window.
class StartUpWarmUp
{
public:
    // Once per process; later calls do nothing. The worker is joined when the application ends.
    static void start();
    // Returns once the font configuration is read: at once when the warm-up was never started.
    static void waitForFonts();
};
