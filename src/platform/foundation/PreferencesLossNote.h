#pragma once

#include "platform/foundation/AlertOwed.h"

#include <QString>

// How many lines the preferences lost to a salvage the user has not been told of yet, beside the
// file: noted before the salvage replaces the damaged file, removed once the user has answered
// the alert, so that a kill between the two leaves it for the next start to tell.
class PreferencesLossNote
{
public:
    explicit PreferencesLossNote(const QString& preferencesPath);

    // 0 when nothing is owed, or when the note cannot be read now (it stays).
    int lines() const;
    // On the disk before it returns; false when it could not be written.
    bool note(int lines) const;
    void told() const;

private:
    AlertOwed m_owed;
};
