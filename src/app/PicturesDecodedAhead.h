#pragma once

#include <QStringList>

class Window;

// The pictures the start-up worker decodes while the main thread builds the first window.
class PicturesDecodedAhead
{
public:
    // `listed` is what the last launch decoded before its first window (empty when no list was
    // left). Without a list, a home with no preferences yet is new and opens on the first welcome
    // page; any other home opens on whatever its preferences choose (a home a sign-in or an older
    // version left), so nothing is decoded for it on a guess: the picture would only be dropped,
    // and its memory counted, once the first window is painted.
    static QStringList forThisLaunch(const QStringList& listed);

    // Main thread, once the first window has painted and its pictures are listed: the screen the
    // window shows first.
    static void watchFirstScreen(const Window* window);
    // Main thread, at the quit: a first screen replaced since (signed in or out, the welcome
    // pages done) means the next launch opens on another, so the list is forgotten and that
    // launch decodes nothing ahead rather than this launch's first screen's pictures. Behind a
    // passcode the list is kept: every launch opens on the passcode screen.
    static void quitting();
};
