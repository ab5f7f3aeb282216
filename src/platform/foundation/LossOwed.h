#pragma once

#include "platform/foundation/AlertOwed.h"

#include <QString>

// What the app owes for a file of its own found damaged and set aside: rebuilding it from what the
// app still holds, or telling the user what went with it. Noted beside the file (under its name +
// ".unreadable-owed", which readers of a folder pass over) before the file moves, and removed once
// done, so that a kill on the way leaves the work to the next start.
class LossOwed
{
public:
    explicit LossOwed(const QString& filePath);

    // On the disk before it returns; false when it could not be written.
    bool note() const;
    // False too when the note cannot be read now (it stays).
    bool owed() const;
    void done() const;

private:
    AlertOwed m_note;
};
