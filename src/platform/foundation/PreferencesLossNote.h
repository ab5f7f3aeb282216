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
    // Whether more was lost than lines() counts (a file cut short, or no file of the app's), an
    // amount nothing tells.
    bool uncounted() const;
    // On the disk before it returns; false when it could not be written.
    bool note(int lines, bool uncounted = false) const;
    bool owed() const { return lines() > 0 || uncounted(); }
    void told() const;

private:
    AlertOwed m_owed;
};
