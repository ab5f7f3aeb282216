#pragma once

#include <QString>

// Which sentence the four status labels under the rings show, decided without widgets. The
// screen applies the result: a null text or a kept frame leaves the label as the last call set it.
struct RankingCase
{
    enum class Case {
        A1, A2, A3, A4,                    // baby
        B1, B2, B3, B4, B5, B6,            // visitor, awaited, failed, visitor type, children
        B7a, B7b, B7c, B7d,                // fat rate too low
        B8a, B8b, B8c, B8d, B8e, B8f, B8g, B8h, B8i, B8j  // the ranking and its bands
    };
    // Where the figure goes: untouched, emptied at the plain place, or with a percentage.
    enum class FigureFrame { Kept, Empty, Percentage };

    struct Line
    {
        QString text;      // null: kept
        double x = -1;     // below 0: frame kept
    };

    struct Input
    {
        bool baby = false;
        int monthAge = 0;
        bool reachable = true;
        bool visitor = false;
        int type = 0;
        int age = 0;
        double fatRate = 0;
        double ranking = 0;
        // The newest stored measurement of the user, and its scale kind.
        bool hasStoredMeasurement = false;
        int storedScaleType = 0;
        int hip = 0;             // the user record's "hip" as a whole number
        int screenScaleType = 0; // the screen's current scale kind
    };

    Case kind = Case::B8a;
    bool hideStatusLabels = false;  // A2: only the baby panel
    bool showBabyPanel = false;
    QString headline;  // null: kept
    Line line1, line2;
    bool figureTouched = false;
    QString figure;
    FigureFrame figureFrame = FigureFrame::Kept;
    bool figureShrinks = false;  // B8: the figure shrinks its font to one line
    int lineFontSize = 18;       // 17 for the waist-and-hip lines
    bool waistHipLines = false;
    bool welcome = false;

    static RankingCase decide(const Input& in);
    // Band of a known ranking (not below 0, finite), B8c to B8j; lower bounds belong to their band.
    static Case band(double ranking);
    // A negative or non-finite ranking is no ranking.
    static bool known(double ranking);
};
