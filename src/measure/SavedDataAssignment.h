#pragma once

#include <QString>

// How the chooser turns a stored reading into a measurement of the person it is given to,
// chosen by the scale kind: the record the scale computed for that person (0x01/0x11 scales),
// the impedance algorithm for that person (impedance scales), or the weight-only estimate.
class SavedDataAssignment
{
public:
    enum class Path { ScaleComputed, Impedance, WeightOnly, None };

    struct Plan
    {
        Path path = Path::None;
        // The reading keeps its own date instead of the time of saving.
        bool keepsOwnDate = false;
        // The result voice plays when the person is the current user.
        bool voiceForCurrentUser = false;
    };

    // `kind` is the scale kind text, `bleName` the scale's advertised name.
    static Plan plan(const QString& kind, const QString& bleName);
};
