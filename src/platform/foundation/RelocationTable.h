#pragma once

#include <cstddef>

// The table of places the loader fills in with addresses as the program starts (about 18,000 of
// them: every widget class's virtual functions in the toolkit's libraries). It is read once, before
// main(), and never again, yet its pages stay resident for the life of the process. Released, they
// leave memory; should anything read the table again, its pages come back from the program's file,
// as they were.
namespace RelocationTable {

// Gives back the whole pages of the running program's table. Returns the bytes given back: 0 where
// the program has no table or the system cannot say where it lies.
size_t release();

} // namespace RelocationTable
