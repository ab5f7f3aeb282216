#pragma once

#include <QString>

#include <functional>

// The app's home folder ($QUENVAR_HOME, else Qt's app data location) and its Documents folder.
// Tests move the home per test; services that cache a path register a reset handler.
class AppHome
{
public:
    static QString path();
    static QString documentsPath();
    // A file directly in Documents, or in the home.
    static QString documentFilePath(const QString& name);
    static QString filePath(const QString& name);

    // Moves the home (creating it) and runs every reset handler.
    static void setPath(const QString& path);
    static void addResetHandler(std::function<void()> handler);
};
