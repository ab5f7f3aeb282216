#pragma once

#include <memory>

class SqliteDatabase;

// When the store's write-ahead log goes back into the database file. Never inside a commit that
// somebody waits for, as SQLite would do it (a weighing's save waited for the disk three more
// times): once the app has been idle for a moment after a commit that left the log past
// pagesBeforeCheckpoint, or when the app asks (going to the background, ending), so that the
// log stays short without any commit paying for it.
class StoreLogCheckpoint
{
public:
    // About 4 MB of log: some 170 weighings in a row with the app never leaving the screen.
    static constexpr int pagesBeforeCheckpoint = 1000;
    // From that commit to the copy: the screen it changed is drawn and what it started is done.
    static constexpr int idleMilliseconds = 1000;

    // Takes over the log's checkpoints from SQLite for the connection. `framesLeftInLog`: the
    // committed frames SQLite read of the log an earlier run left, -1 when unknown.
    StoreLogCheckpoint(const std::shared_ptr<SqliteDatabase>& database, int framesLeftInLog);

    // Copies back what the log holds, unless nothing was committed since the last copy (nor on
    // this connection, while the log an earlier run left is short). False when the log could not
    // all go back.
    bool now();
    // At the app's end: copies back whatever the log holds and leaves it empty, so that the next
    // start finds no log to read or check. False when it could not (the log stays as it was).
    bool atEnd();
    // Whether a copy waits for the app to be idle.
    bool pending() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
