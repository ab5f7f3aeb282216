#pragma once

#include <QDate>
#include <QStringList>
#include <QVariantMap>

// Whether a live reading may be saved at once, judged against the person's newest stored
// measurement.
class ReadingValidation
{
public:
    enum class Verdict {
        SaveNow,
        // Saved, with the notice that body fat is not measured for children of 10 and younger.
        SaveWithChildNotice,
        // The weight moved more than 3 kg: the user confirms first.
        AskToConfirm,
    };

    // `values`: slot 2 weight, slot 3 body fat; `userInfo`: "birthday"; `newest`: the person's
    // newest stored measurement, empty for none; `userMode` "3" while a baby is weighed.
    static Verdict check(const QStringList& values, const QVariantMap& userInfo, const QVariantMap& newest,
                         const QString& userMode, const QDate& today);

    static constexpr float maximumWeightJump = 3.0f;
};
