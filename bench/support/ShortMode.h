#pragma once

// The short mode, in which CI runs every benchmark so that none rots: QUENVAR_BENCH_SHORT set to
// anything but "0" or empty gives each case one round and the fewest iterations. Its figures mean
// nothing; what it proves is that every case can still run its work and its floor. A case that
// could not (its setup failed, its work was refused or came out wrong, a child failed or hung) is
// counted, and the program then exits non-zero, in either mode; a goal missed is not counted.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

inline bool benchInShortMode()
{
    static const bool inShort = [] {
        const char* value = std::getenv("QUENVAR_BENCH_SHORT");
        return value && *value && std::strcmp(value, "0") != 0;
    }();
    return inShort;
}

// `full` rounds, or one in the short mode.
inline int benchRounds(int full)
{
    return benchInShortMode() ? 1 : full;
}

// How many cases could not run so far in this program.
inline int& benchCasesThatCouldNotRun()
{
    static int count = 0;
    return count;
}

// Counts a case that could not run and says why on standard error.
inline void benchCouldNotRun(const std::string& why)
{
    ++benchCasesThatCouldNotRun();
    std::fprintf(stderr, "could not run: %s\n", why.c_str());
    std::fflush(stderr);
}

// A program's exit code: 1 when a case could not run.
inline int benchExitCode()
{
    return benchCasesThatCouldNotRun() == 0 ? 0 : 1;
}
