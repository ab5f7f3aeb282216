#pragma once

#include <QByteArray>

// What tells this build of the running program from any other: the build identifier the linker
// wrote into it (a hash of everything linked, compiled-in resources included), read from the
// program's own headers in memory without touching the rest of its file. Empty when the program
// carries none.
namespace ProgramIdentity {

QByteArray buildId();

} // namespace ProgramIdentity
