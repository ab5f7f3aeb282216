#include "history/HistoryIndicatorValues.h"

#include <gtest/gtest.h>

#include <QMap>

using V = HistoryIndicatorValues;
using Level = HistoryIndicatorValues::Level;

namespace {

// A male adult's measurement; each case changes the slots it is about.
QStringList entry(const QMap<int, QString>& changes = {})
{
    QStringList e{"12",   "2015-03-01 08:30:00", "150", "12", "62.50", "21.6", "18", "5", "58", "25", "52", "25", "2",
                  "170",  "1985-05-01",          "1",   "0",  "88",    "80",   "95", "500", "0", "5", "",  "",   ""};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        e[it.key()] = it.value();
    return e;
}

struct LevelCase {
    const char* name;
    QMap<int, QString> changes;
    int age;
    V::Row row;
    Level expected;
};

} // namespace

TEST(HistoryIndicatorValuesTest, ValueTextsAndUnits)
{
    const V v = V::judge(entry(), 30);
    EXPECT_EQ(v.row(V::Weight).text, "62.5kg");
    EXPECT_EQ(v.row(V::BasalMetabolism).text, "1500kcal");
    EXPECT_EQ(v.row(V::BoneMass).text, "2.5kg");
    EXPECT_EQ(v.row(V::BodyFat).text, "18%");
    EXPECT_EQ(v.row(V::BMI).text, "21.6");
    EXPECT_EQ(v.row(V::FatFreeWeight).text, "51.2kg");  // 62.5 less 18 % of it
    EXPECT_EQ(v.row(V::MuscleMass).text, "48.8kg");     // less the 2.5 kg of bone too
    EXPECT_EQ(v.row(V::Protein).text, "20.0%");         // 100 - 18 - 58 - 2.5 / 62.5 x 100
    EXPECT_EQ(v.row(V::WaistHipRatio).text, "0.84");
    EXPECT_TRUE(v.waistHipShown());

    // Stored values win; one below 1 counts as not stored.
    const V stored = V::judge(entry({{23, "50.3"}, {24, "0.8"}, {25, "47.1"}}), 30);
    EXPECT_EQ(stored.row(V::FatFreeWeight).text, "50.3kg");
    EXPECT_EQ(stored.row(V::MuscleMass).text, "47.1kg");
    EXPECT_EQ(stored.row(V::Protein).text, "20.0%");
}

TEST(HistoryIndicatorValuesTest, LevelsAtTheEdgesOfTheirBands)
{
    const LevelCase cases[] = {
        {"BMI 18.5", {{5, "18.5"}}, 30, V::BMI, Level::Standard},
        {"BMI 25.0", {{5, "25.0"}}, 30, V::BMI, Level::Standard},
        {"BMI 25.1", {{5, "25.1"}}, 30, V::BMI, Level::Warning},
        {"male 75 kg, bone 29", {{4, "75"}, {11, "29"}}, 30, V::BoneMass, Level::Standard},
        {"male 75.1 kg, bone 29", {{4, "75.1"}, {11, "29"}}, 30, V::BoneMass, Level::Warning},
        {"male 75.1 kg, bone 32", {{4, "75.1"}, {11, "32"}}, 30, V::BoneMass, Level::Standard},
        {"female 60 kg, bone 22", {{15, "0"}, {4, "60"}, {11, "22"}}, 30, V::BoneMass, Level::Standard},
        {"female 60 kg, bone 25", {{15, "0"}, {4, "60"}, {11, "25"}}, 30, V::BoneMass, Level::Warning},
        {"visceral fat 0", {{7, "0"}}, 30, V::VisceralFat, Level::Warning},
        {"visceral fat 9", {{7, "9"}}, 30, V::VisceralFat, Level::Standard},
        {"weight in 90-110 % of standard", {}, 30, V::Weight, Level::Standard},
        {"weight above 110 %", {{4, "70"}}, 30, V::Weight, Level::Warning},
        {"female fat 21", {{15, "0"}, {6, "21"}}, 30, V::BodyFat, Level::Standard},
        {"male fat 21.5", {{6, "21.5"}}, 30, V::BodyFat, Level::Warning},
        {"body age under the age", {}, 30, V::BodyAge, Level::Standard},
        {"body age over the age", {{9, "35"}}, 30, V::BodyAge, Level::Warning},
        {"stored protein 20, male", {{24, "20"}}, 30, V::Protein, Level::Standard},
        {"computed protein 20, male", {}, 30, V::Protein, Level::Warning},
        {"computed protein 17, male", {{8, "61"}}, 30, V::Protein, Level::Standard},
        {"stored protein 15, female", {{15, "0"}, {24, "15"}}, 30, V::Protein, Level::Standard},
        {"protein of an unknown sex", {{15, "2"}}, 30, V::Protein, Level::Keep},
        {"male 175 cm, muscle 49.3", {{13, "175"}, {25, "49.3"}}, 30, V::MuscleMass, Level::Warning},
        {"male 175 cm, muscle 49.4", {{13, "175"}, {25, "49.4"}}, 30, V::MuscleMass, Level::Standard},
        {"female 172 cm, muscle 50", {{15, "0"}, {13, "172"}, {25, "50"}}, 30, V::MuscleMass, Level::Warning},
        {"fat-free weight always standard", {{4, "150"}}, 30, V::FatFreeWeight, Level::Standard},
        {"waist-hip 0.84 male", {}, 30, V::WaistHipRatio, Level::Standard},
        {"waist-hip 0.84 female", {{15, "0"}}, 30, V::WaistHipRatio, Level::Warning},
        {"aged 2, not a baby: judged as an adult", {}, 2, V::VisceralFat, Level::Standard},
        {"teenager's visceral fat is not judged", {}, 15, V::VisceralFat, Level::Keep},
        {"child's weight is not judged", {}, 8, V::Weight, Level::Keep},
    };
    for (const LevelCase& c : cases)
        EXPECT_EQ(V::judge(entry(c.changes), c.age).row(c.row).level, c.expected) << c.name;
}

TEST(HistoryIndicatorValuesTest, AgeBandsZeroTheRowsTheyDoNotShow)
{
    const V baby = V::judge(entry({{16, "1"}}), 1);
    EXPECT_EQ(baby.band(), V::AgeBand::Baby);
    EXPECT_EQ(baby.row(V::BMI).text, "0");
    EXPECT_EQ(baby.row(V::BasalMetabolism).text, "0");
    EXPECT_EQ(baby.row(V::Weight).text, "62.5kg");
    EXPECT_FALSE(baby.waistHipShown());

    const V child = V::judge(entry(), 10);
    EXPECT_EQ(child.band(), V::AgeBand::Child);
    EXPECT_EQ(child.row(V::BMI).text, "21.6");
    EXPECT_EQ(child.row(V::BodyFat).text, "0");

    const V teen = V::judge(entry({{12, "7"}}), 15);
    EXPECT_EQ(teen.band(), V::AgeBand::Teenager);
    EXPECT_EQ(teen.row(V::SubcutaneousFat).text, "0");
    EXPECT_EQ(teen.row(V::SubcutaneousFat).level, Level::Dim);
    EXPECT_EQ(teen.subcutaneousName(), V::NameShade::Dim);
    EXPECT_EQ(teen.row(V::BoneMass).text, "0");
    const V teenOtherScale = V::judge(entry({{12, "2"}}), 15);
    EXPECT_EQ(teenOtherScale.row(V::SubcutaneousFat).text, "12%");
    EXPECT_EQ(teenOtherScale.subcutaneousName(), V::NameShade::Plain);

    // The same scale for an adult: the stored value is judged as usual.
    const V adult = V::judge(entry({{12, "7"}}), 30);
    EXPECT_EQ(adult.row(V::SubcutaneousFat).text, "12%");
    EXPECT_EQ(adult.row(V::SubcutaneousFat).level, Level::Standard);
}

TEST(HistoryIndicatorValuesTest, NoCompositionAtFatRateFiveOrLess)
{
    const V none = V::judge(entry({{6, "5.0"}}), 30);
    EXPECT_TRUE(none.withoutComposition());
    for (V::Row r : {V::BodyAge, V::FatFreeWeight, V::Protein, V::MuscleMass, V::BasalMetabolism, V::BoneMass,
                     V::SkeletalMuscle, V::BodyWater, V::VisceralFat, V::BodyFat, V::SubcutaneousFat})
        EXPECT_EQ(none.row(r).text, "--") << r;
    EXPECT_EQ(none.row(V::Protein).level, Level::Warning);
    EXPECT_EQ(none.row(V::BasalMetabolism).level, Level::Warning);
    EXPECT_EQ(none.row(V::BodyType).level, Level::Warning);
    EXPECT_EQ(none.row(V::BMI).text, "21.6");  // only a baby's BMI goes

    EXPECT_FALSE(V::judge(entry({{6, "5.1"}}), 30).withoutComposition());
    const V youngNone = V::judge(entry({{6, "0"}}), 9);
    EXPECT_EQ(youngNone.row(V::BasalMetabolism).level, Level::Dim);
    EXPECT_EQ(V::judge(entry({{6, "0"}, {16, "1"}}), 1).row(V::BMI).text, "--");
}

TEST(HistoryIndicatorValuesTest, WaistHipRowNeedsBothMeasures)
{
    EXPECT_FALSE(V::judge(entry({{18, "0"}}), 30).waistHipShown());
    EXPECT_EQ(V::judge(entry({{18, "0"}}), 30).row(V::WaistHipRatio).text, "0");
    // A hip of 0 would divide by zero: no ratio either.
    EXPECT_FALSE(V::judge(entry({{19, "0"}}), 30).waistHipShown());
    EXPECT_EQ(V::judge(entry({{19, ""}}), 30).row(V::WaistHipRatio).text, "0");
}
