#pragma once

#include <QColor>
#include <QString>

// How the analysis report shows the health score: the band's colour and caption, and the score
// text split into the large digits and the small rest.
namespace ReportScore {

struct Band
{
    QColor colour;
    QString captionKey;
};

Band bandFor(double score, bool male);

struct Split
{
    QString large;  // the first three characters
    QString small;  // the rest, before the unit
};

// "86.5" gives "86." and "5"; "100.0" gives "100" and ".0"; "0" is read as "0.0".
Split split(const QString& score);

} // namespace ReportScore
