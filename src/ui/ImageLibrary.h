#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The one loader of the app's bundled pictures. A name is found as given, with ".png" added, or
// as its "@2x" file, which is drawn at half its pixel size. A name with no picture gives a
// neutral placeholder so a screen never shows a hole and never fails; contains() tells the two
// apart for code that must know.
class ImageLibrary
{
public:
    static QImage imageNamed(const QString& name);
    static bool contains(const QString& name);
    // Decodes the named picture without the library's cache: a null image when there is none.
    // Safe on any thread.
    static QImage decode(const QString& name);
    // What identifies the picture decode() gives for the name: the program's build and the
    // pixel ratio it is read at, or, in a program without a build identifier, the path, size and
    // a hash of the bundled file's bytes (empty when there is none). Safe on any thread.
    static QByteArray sourceKey(const QString& name);

    // The neutral picture shown for a missing name.
    static QImage placeholder();
    static bool isPlaceholder(const QImage& image);

    // The size in points of a loaded picture.
    static QSizeF pointSize(const QImage& image);
};
