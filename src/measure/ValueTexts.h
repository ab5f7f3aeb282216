#pragma once

#include <QString>

// The texts and arrows of the three value circles under the result circle.
struct ValueTexts
{
    QString weight;   // "60.0kg", or "－－" for no weight
    QString water;    // "55.8%", or "－－" when the fat rate is too low to trust the analysis
    QString fatRate;  // "18.9%", or "－－" likewise
    bool weightUp = true, waterUp = true, fatRateUp = true;

    static ValueTexts make(double weight, double lastWeight, double water, double lastWater, double fatRate,
                           double lastFatRate);
    static const QString& none();
};

// The sound played when a weighing ends: one for a baby, else one by how the weight moved,
// each chosen in the settings; null when the setting is "none".
struct ResultSound
{
    static QString nameFor(bool baby, double weight, double lastWeight);
    // Whether a weighing of this kind can end with a sound, whichever way the weight moves.
    static bool mayPlay(bool baby);
};
