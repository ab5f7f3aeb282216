#pragma once

#include <QString>
#include <QStringList>

// The texts and level colours of the history panel's fifteen indicator rows for one stored
// measurement (the 26-slot history entry), judged by the person's sex, age, height and weight.
class HistoryIndicatorValues
{
public:
    enum Row {
        Weight,
        BMI,
        BodyFat,
        SubcutaneousFat,
        VisceralFat,
        BodyWater,
        BasalMetabolism,
        BodyAge,
        SkeletalMuscle,
        BoneMass,
        BodyType,
        FatFreeWeight,
        Protein,
        MuscleMass,
        WaistHipRatio,
        RowCount
    };
    // Keep: the row is not judged here and keeps the colour it showed.
    enum class Level { Keep, Standard, Warning, Dim };
    enum class AgeBand { Baby, Child, Teenager, Adult };
    // The subcutaneous-fat name label of a teenager: greyed for scales that cannot measure it.
    enum class NameShade { Keep, Dim, Plain };

    struct RowShow {
        QString text;
        Level level = Level::Keep;
    };

    static HistoryIndicatorValues judge(const QStringList& entry, int age);
    static AgeBand bandOf(const QStringList& entry, int age);

    const RowShow& row(Row r) const { return m_rows[r]; }
    AgeBand band() const { return m_band; }
    NameShade subcutaneousName() const { return m_subcutaneousName; }
    bool waistHipShown() const { return m_waistHipShown; }
    // A measurement without body composition (fat rate 5 or less).
    bool withoutComposition() const { return m_withoutComposition; }

private:
    RowShow m_rows[RowCount];
    AgeBand m_band = AgeBand::Adult;
    NameShade m_subcutaneousName = NameShade::Keep;
    bool m_waistHipShown = false;
    bool m_withoutComposition = false;
};
