#pragma once

// Which event dispatcher every thread's loop in the process runs on.
//
// Qt's glib dispatcher wakes a loop with a write for every event posted to it; Qt's own wakes it
// once for any number of posts until the loop has run. A start posts some 160 events to its main
// thread before the first window and more between threads, so the program and its tests run Qt's
// own. Nothing here needs glib's loop: X, the system and session buses, NetworkManager's socket,
// the scale link and the camera and microphone (Qt Multimedia's FFmpeg backend, which watches /dev
// and reads a camera through socket notifiers) all reach the loop as socket notifiers and timers.
//
// The exception is Qt Multimedia's GStreamer backend, named in QT_MEDIA_BACKEND by whoever runs the
// program: its pipeline and device watches are glib sources, and without glib's loop it reads its
// pipeline's messages every 250 ms and never hears of a camera plugged in or out. Such a run keeps
// glib's loop.
namespace EventDispatcherChoice {

// Call first in main, before the application object and before any thread with an event loop
// starts: Qt reads the choice as each thread makes its dispatcher.
void useQtsOwn();

} // namespace EventDispatcherChoice
