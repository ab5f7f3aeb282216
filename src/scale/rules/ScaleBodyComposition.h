#pragma once

#include <QStringList>

#include <memory>

class ScaleUserSource;

// Body composition of an impedance reading, for whoever is on the phone now (the visitor while
// one is stored, else the current user). Gives the reading slots 3 to 13: body fat, subcutaneous
// fat, visceral fat, water, metabolic rate, "1", muscle, bone, protein, lean mass, and the
// second impedance.
class ScaleBodyComposition
{
public:
    explicit ScaleBodyComposition(std::shared_ptr<ScaleUserSource> users);

    QStringList slotsFor(float weight, int impedance, int secondImpedance) const;

    // Slots 3 to 12 from the impedance algorithm's result: its values in reading order, the
    // visceral fat raised to 1.0 when it is not above, and "1" in the slot saving does not read.
    static QStringList readingSlots(const QVariantMap& result);

private:
    std::shared_ptr<ScaleUserSource> m_users;
};
