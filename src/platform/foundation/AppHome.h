#pragma once

#include <QString>

#include <functional>

// The app's home folder ($QUENVAR_HOME, else Qt's app data location) and its Documents folder,
// both owner-only (0700).
// Tests move the home per test; services that cache a path register a reset handler.
class AppHome
{
public:
    static QString path();
    static QString documentsPath();
    // A file directly in Documents, or in the home.
    static QString documentFilePath(const QString& name);
    static QString filePath(const QString& name);

    // Everything the app writes holds private data. From the first call on, whoever creates a
    // file (Qt, SQLite, QSettings) creates it owner-only from its first byte, and a folder 0700.
    // Resolving the home calls it; the app also calls it first thing.
    static void keepNewFilesPrivate();
    // Copies a file to a new one that is owner-only, whatever the source's mode (QFile::copy
    // gives the copy the source's). False when the target exists or the copy failed.
    static bool copyPrivately(const QString& source, const QString& target);

    // Moves the home (creating it) and runs every reset handler.
    static void setPath(const QString& path);
    // Any thread.
    static void addResetHandler(std::function<void()> handler);
};
