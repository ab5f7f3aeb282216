#pragma once

// Closes files on a thread of its own. Closing the last reference to a file that was replaced or
// removed gives its blocks back, and some file systems wait for the disk while they do (one told
// to discard freed blocks at once, without a journal to put it off): a writer replacing several
// files would wait for each old one as long as for its own bytes.
namespace BackgroundClose {

// Takes over `fd`; it is closed soon after on the closing thread. In a process forked from one
// whose thread runs, a thread of its own is started.
void close(int fd);

// Waits until every file handed over so far is closed.
void waitUntilClosed();

} // namespace BackgroundClose
