#pragma once

#include <QStringList>

// The names of the bundled pictures the picture library has loaded in this process, each once,
// in the order they were first asked for: what the screens opened so far have cost in pictures.
class PicturesLoaded
{
public:
    static QStringList names();
    // The library: a name loaded for the first time.
    static void record(const QString& name);
};
