#pragma once

#include <QString>

#include <optional>

// A mark beside the store that every frame SQLite cannot read in the store's log is already in the
// store's file. SQLite starts its log again over the old frames once they are all copied back,
// writing a new header first; a kill before the first commit after that header leaves a log of
// which SQLite reads nothing, exactly as a damaged header over commits it never copied back does.
// SQLite gives no way to tell the two apart (it reads no frame that is not of its header's
// generation, and starts its index of the log anew from the log at the first opening), and the
// log's bytes are SQLite's to read: so the copy that started it again says so here.
//
// Marked once SQLite's checkpoint reports every frame copied (and the file flushed), before the
// log starts again; cleared by the first commit into the log after that, and once the log is
// emptied. Neither waits for the disk: a process killed in between leaves the mark, and a power
// cut that takes the mark back leaves the log set aside, as it was without one.
class StoreLogCopiedBack
{
public:
    explicit StoreLogCopiedBack(const QString& storePath);

    // False when the mark could not be made: the log starts again all the same (SQLite would
    // start it at the next commit), and a kill in that start sets it aside as before.
    bool mark() const;
    void clear() const;
    // Whether the mark is there; nothing when that cannot be told now.
    std::optional<bool> marked() const;

private:
    QString m_path;
};
