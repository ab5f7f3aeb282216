#pragma once

#include <QString>

class QWidget;

// One running app per home. A start takes the home's lock file before it reads anything there;
// a later start on a home in use asks the run holding it to bring its window up and ends. The
// lock of a run that was killed is stale: its process is gone, and the next start takes it.
namespace OneRunPerHome {

// The lock file's name in the home.
QString lockFileName();

// Takes `home` for this run, before anything reads there. False when the program must end at
// once, with `exitCode`: 0 when the run holding the home brought its window up, else not 0 (what
// went wrong said on standard error).
bool take(const QString& home, int* exitCode);
// From the first window's paint on, later starts bring `window` up; they are refused once the
// run quits.
void bringUpForLaterStarts(QWidget* window);
// The quit's work is done and kept: the home is free for the next start.
void release();

} // namespace OneRunPerHome
