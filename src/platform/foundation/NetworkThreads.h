#pragma once

class HttpTransport;

// Every transport runs its connections on a thread of its own once it has sent a request. At the
// quit these threads must end while the application object still exists: one left running handles
// a request queued just before the quit while the program's static objects are being destroyed,
// and the exit crashes. The app's transports are tracked here so the quit can end them all.
namespace NetworkThreads {

// Remembers the transport until it is destroyed.
void track(HttpTransport* transport);
// Ends the thread of every tracked transport; a later request of a transport starts a new one.
void endAll();

} // namespace NetworkThreads
