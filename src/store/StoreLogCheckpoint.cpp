#include "store/StoreLogCheckpoint.h"

#include "platform/foundation/MainQueue.h"
#include "store/SqliteDatabase.h"
#include "store/StoreLogCopiedBack.h"

#include <QFileInfo>

#include <utility>

struct StoreLogCheckpoint::State {
    std::weak_ptr<SqliteDatabase> database;
    // Pages committed to the log since the last copy; -1 before the first commit of this
    // connection, when the log may still hold what an earlier run left.
    int pagesInLog = -1;
    int framesLeftInLog = -1;
    bool pending = false;
    // Whether the mark that the log's old frames are all in the file may be there: it goes with
    // the first commit after it (one an earlier run left, or this run's copy made).
    bool copiedBackMarked = true;
    StoreLogCopiedBack copiedBackMark;

    explicit State(const QString& storePath) : copiedBackMark(storePath) {}

    bool copy()
    {
        pending = false;
        const std::shared_ptr<SqliteDatabase> db = database.lock();
        if (!db || pagesInLog == 0)
            return true;
        // Nothing committed on this connection: what an earlier run left in the log (at least
        // the commit its end started the log again with) stays there, read as part of the store,
        // until this run commits or it grows long. Copied back at every end, it waited for the
        // disk four times at each quit of a run that saved nothing.
        if (pagesInLog < 0 && framesLeftInLog >= 0 && framesLeftInLog < pagesBeforeCheckpoint)
            return true;
        // SQLite starts the log again over the frames just copied back: a kill before its first
        // commit leaves a log SQLite reads nothing of, which the mark tells the next start holds
        // nothing the file lacks (UnreadableStoreLog).
        const bool copied = db->checkpointLog([this] {
            copiedBackMarked = true;
            copiedBackMark.mark();
        });
        if (!copied)
            return false;
        pagesInLog = 0;
        return true;
    }
};

StoreLogCheckpoint::StoreLogCheckpoint(const std::shared_ptr<SqliteDatabase>& database, int framesLeftInLog)
    : m_state(std::make_shared<State>(database->path()))
{
    m_state->database = database;
    m_state->framesLeftInLog = framesLeftInLog;
    const std::weak_ptr<State> weak = m_state;
    database->takeOverLogCheckpoints([weak](int pages) {
        const std::shared_ptr<State> state = weak.lock();
        if (!state)
            return;
        state->pagesInLog = pages;
        if (std::exchange(state->copiedBackMarked, false))
            state->copiedBackMark.clear();
        if (pages < pagesBeforeCheckpoint || state->pending)
            return;
        state->pending = true;
        MainQueue::after(idleMilliseconds, [weak] {
            const std::shared_ptr<State> state = weak.lock();
            if (state && state->pending)
                state->copy();
        });
    });
}

bool StoreLogCheckpoint::now() { return m_state->copy(); }

bool StoreLogCheckpoint::atEnd()
{
    m_state->pending = false;
    const std::shared_ptr<SqliteDatabase> db = m_state->database.lock();
    if (!db)
        return true;
    if (QFileInfo(db->path() + QStringLiteral("-wal")).size() > 0) {
        if (!db->emptyLog())
            return false;
        m_state->pagesInLog = 0;
    }
    // An empty log has no old frames for the mark to speak of.
    if (std::exchange(m_state->copiedBackMarked, false))
        m_state->copiedBackMark.clear();
    return true;
}

bool StoreLogCheckpoint::pending() const { return m_state->pending; }
