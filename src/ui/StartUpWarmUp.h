#pragma once

#include <QStringList>

#include <functional>

// Work the first window needs that a worker thread can do while the window system starts and the
// screen is built: it reads the system's font configuration and font caches, puts in memory the
// heap the main thread goes on to allocate (HeapPolicy::populate), then decodes the
// pictures the last launch needed before its first window that are not kept decoded; then it
// maps the modules the start loads right after its first window (LoadableModule::preload), runs
// what the caller asks to prepare once they are mapped (the network module's set-up), and
// parses the current user's week series the chart check reads next (a start on a home last
// opened days ago fills all three); where the account's file names someone, it also maps the
// modules a signed-in start loads right after its first window. Each is thread-safe. It starts
// no more threads than this one: a machine that packs threads onto few processors runs them in
// the main thread's time. Done, the worker waits in an event loop for the HTTP client to take it
// over as its thread (HandedOnThread).
class StartUpWarmUp
{
public:
    // Once per process; later calls do nothing. The worker is ended when the application ends.
    static void start(const QStringList& pictures = {}, const QStringList& modules = {},
                      std::function<void()> prepare = {}, const QStringList& signedInModules = {});
    // Called once the application object exists: picture decoding finds Qt's plugins through it.
    static void applicationCreated();
    // Returns once the font configuration is read: at once when the warm-up was never started.
    static void waitForFonts();
};
