#pragma once

class HttpTransport;

// Once it has sent a request, a transport runs its connections on the HTTP client's thread, which
// every transport shares, and on a thread of the network library's own. At the quit these threads
// are asked to end, all at once, and nobody waits for them: they hold nothing that must outlast
// the program (the disk cache, their only file, takes an entry in only once it is whole), and the
// program ends with the process (ProgramEnd), which takes them with it. Where the program tears
// down instead, the application's destruction waits for the client thread's end: one left
// running handles a request queued just before the quit while the program's static objects are
// being destroyed, and the exit crashes. The app's transports are tracked here so the quit can
// end them all; the shared thread ends with the last of them.
namespace NetworkThreads {

// Remembers the transport until it is destroyed.
void track(HttpTransport* transport);
// Asks the threads of every tracked transport to end, waiting for none; a later request of a
// transport starts them again.
void endAll();

} // namespace NetworkThreads
