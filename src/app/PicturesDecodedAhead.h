#pragma once

#include <QStringList>

class Window;

// The pictures the start-up worker decodes while the main thread builds the first window.
class PicturesDecodedAhead
{
public:
    // `listed` is what the last launch decoded before its first window (empty when no list was
    // left). Without a list, a home with no preferences yet is new and opens on the first welcome
    // page; any other home opens on whatever its preferences choose (a home an older version
    // left), so nothing is decoded for it on a guess: the picture would only be dropped, and its
    // memory counted, once the first window is painted.
    static QStringList forThisLaunch(const QStringList& listed);

    // Main thread, once the first window has painted and its pictures are listed: follows the
    // window's root screen from now on. A screen that replaces it for good (signed in or out, the
    // welcome pages done) is what the next launch opens on: the list is forgotten at once, so a
    // run killed from then on leaves none, and the pictures the new screen asks for up to its
    // first paint are recorded.
    static void watchFirstScreen(Window* window);
    // Main thread, at the quit: a first screen replaced since leaves the pictures of the screen
    // that replaced it, listed and kept decoded for the next launch; when that screen has not
    // painted (or went too), no list. Behind a passcode the list is kept: every launch opens on
    // the passcode screen.
    static void quitting();
};
