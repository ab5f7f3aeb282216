#pragma once

// The program's end once its run loop has returned. Everything that must outlast the program was
// made durable while it quit (the app's termination work, the preferences kept at the quit), as
// the phone ends an app after its termination call without tearing anything down. The process
// then ends at once, without tearing down Qt, the app's objects and every library: their clean-up
// code is read from the disk page by page, to free memory the system frees anyway.
namespace ProgramEnd {

// Ends the process with `code`, its standard streams flushed. Returns `code` instead when the
// teardown still has work for the user: the app holds the clipboard, which the window system's
// clipboard manager takes over from it as Qt closes.
int afterRunLoop(int code);

} // namespace ProgramEnd
