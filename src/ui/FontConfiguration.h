#pragma once

#include <QString>

// Which fontconfig configuration the program reads: its own, beside the program, unless the user
// named one in FONTCONFIG_FILE. Chosen before anything reads fonts.
class FontConfiguration
{
public:
    static QString fileName(); // "fonts.conf"
    // The program's folder: uses the configuration there when FONTCONFIG_FILE is unset.
    static void useProgramsOwn(const QString& programFolder);
    // Reads the configuration (FONTCONFIG_FILE's, else the system's) and the font caches it names,
    // and makes it fontconfig's current one, as FcInit does, but without also parsing the dozens
    // of sample configurations fontconfig ships, which FcInit reads only to list them. Falls back
    // to FcInit when the configuration cannot be read or names no cache folder.
    static bool loadCurrent();
};
