#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// What the manual-entry form holds when the person confirms.
struct ManualEntryForm
{
    bool baby = false;
    QString birthday;    // "yyyy-MM-dd", empty while none is chosen
    QString weightText;  // as typed, kilograms
    int waist = 0;       // 0 while none is stored or picked
    // A baby's saved clothes, trousers and shoes weights, when there are any.
    std::optional<QVariantMap> clothesWeights;
};

// The checks of a typed weighing, in the order the person meets their messages. A baby's
// weight is carried net of the clothes; anyone else needs a waist for the estimate.
class ManualEntryCheck
{
public:
    struct Outcome
    {
        QString refusal;       // empty when the entry passes
        float weight = 0.f;    // the weight to record (a baby's net of the clothes)

        bool passed() const { return refusal.isEmpty(); }
    };

    static Outcome check(const ManualEntryForm& form, const QDate& today);

    // A baby's reading: "-1", "-1", the net weight "%.1f", then "0" in slots 3 to 10.
    static QStringList babyReading(float netWeight);

    // The person's record with the five typed values replaced (waist and hip "0" for a baby).
    static QVariantMap entryProfile(QVariantMap person, int gender, int waist, int hip, const QString& height,
                                    const QString& birthday, bool baby);
};
