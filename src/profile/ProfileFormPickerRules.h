#pragma once

#include <QVariantMap>

// What the profile form's pickers take from the person being edited.
class ProfileFormPickerRules
{
public:
    struct Rows {
        int waist = 0;
        int hip = 0;
        bool operator==(const Rows& other) const { return waist == other.waist && hip == other.hip; }
    };

    // The waist and hip wheels open on the stored values when there is a waist; a stored value
    // the wheels do not hold opens both on their default row.
    static Rows waistHipStartRows(const QVariantMap& record);
};
