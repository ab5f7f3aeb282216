#pragma once

#include <QStringList>
#include <QVariantMap>

// The 14-slot reading of an impedance scale recomputed for the household member it is given
// to: the reading's impedance, kind and weight texts, that member's body composition, and the
// second impedance. The scale's own slots were computed for whoever was on the screen.
class OwnerReadingValues
{
public:
    struct Reading
    {
        float weight = 0;
        int impedance = 0;
        int secondImpedance = 0;
        QString impedanceText;
        QString kindText;
        QString weightText;
        QString secondImpedanceText;
    };

    static QStringList forMember(const QVariantMap& member, const Reading& reading);

    // What the impedance algorithm reads of a member: "height", "sex", "age" (calendar years),
    // "waistline" and "hip", each a whole-number text.
    static QVariantMap algorithmProfile(const QVariantMap& member);
};
