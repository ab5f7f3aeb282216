#pragma once

class HttpTransport;

// Once it has sent a request, a transport runs its connections on the HTTP client's thread, which
// every transport shares, and on a thread of the network library's own. At the quit these threads
// must end while the application object still exists: one left running handles a request queued
// just before the quit while the program's static objects are being destroyed, and the exit
// crashes. The app's transports are tracked here so the quit can end them all; the shared thread
// ends with the last of them.
namespace NetworkThreads {

// Remembers the transport until it is destroyed.
void track(HttpTransport* transport);
// Ends the threads of every tracked transport; a later request of a transport starts them again.
void endAll();

} // namespace NetworkThreads
