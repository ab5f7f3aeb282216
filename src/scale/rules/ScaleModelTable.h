#pragma once

#include <QString>

// Which scale model an advertised peripheral name stands for.
class ScaleModelTable
{
public:
    struct Recognition
    {
        int modelCode = -499;
        // The peripheral's name when recognised, else "UNKNOW".
        QString scaleName;
        bool recognised = false;
    };

    // Only names that begin with "Quenvar", and "KM93P", are scales of ours.
    static bool passesNameFilter(const QString& name);
    // Exact names and prefixes in a fixed order; the first that fits wins.
    static Recognition recognise(const QString& name);
};
