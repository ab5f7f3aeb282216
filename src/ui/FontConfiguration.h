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
};
