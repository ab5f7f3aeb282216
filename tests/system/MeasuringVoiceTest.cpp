#include "system/MeasuringVoice.h"

#include "platform/foundation/UserDefaults.h"
#include "store/SignOutWipe.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using Setting = MeasuringVoice::Setting;

void storeRaw(Setting setting, const QString& value)
{
    UserDefaults::standard().setObject(value, MeasuringVoice::key(setting));
}

TEST(MeasuringVoiceTest, FreshInstallationPlaysClipZeroForAdultsAndFourForBabies)
{
    EXPECT_EQ(MeasuringVoice::storedRow(Setting::WeightIncrease), 0);
    EXPECT_EQ(MeasuringVoice::storedRow(Setting::WeightDecrease), 0);
    EXPECT_EQ(MeasuringVoice::storedRow(Setting::WeightUnchange), 0);
    EXPECT_EQ(MeasuringVoice::storedRow(Setting::Baby), 4);
    EXPECT_EQ(MeasuringVoice::soundPathFor(Setting::WeightDecrease), ":/sounds/weightingVoice_0.wav");
    EXPECT_EQ(MeasuringVoice::soundPathFor(Setting::Baby), ":/sounds/weightingVoice_4.wav");
}

TEST(MeasuringVoiceTest, StoredValuesReadAsTheirRowAndUnknownOnesAsUnset)
{
    struct Case {
        const char* stored;
        Setting setting;
        int row;
    };
    const Case cases[] = {
        {"weightingVoice_7", Setting::WeightIncrease, 7},
        {"weightingVoice_2", Setting::Baby, 2},
        {"none", Setting::WeightUnchange, 8},
        {"", Setting::WeightIncrease, 0},
        {"", Setting::Baby, 4},
        // Anything the pages never write is treated as unset, not as some clip number.
        {"weightingVoice_9", Setting::WeightIncrease, 0},
        {"weightingVoice_12", Setting::Baby, 4},
        {"weightingVoice_-1", Setting::WeightDecrease, 0},
        {"garbage", Setting::Baby, 4},
        {"weightingVoice_", Setting::WeightUnchange, 0},
        {"None", Setting::WeightUnchange, 0},
    };
    for (const Case& c : cases) {
        storeRaw(c.setting, QString::fromUtf8(c.stored));
        EXPECT_EQ(MeasuringVoice::storedRow(c.setting), c.row) << c.stored;
    }
}

TEST(MeasuringVoiceTest, EveryClipIsInTheBundleAndSilencePlaysNothing)
{
    ASSERT_EQ(MeasuringVoice::clips().size(), 9);
    for (int row = 0; row < MeasuringVoice::silenceRow; ++row) {
        const QString path = MeasuringVoice::soundPathForRow(row);
        EXPECT_EQ(path, QStringLiteral(":/sounds/weightingVoice_%1.wav").arg(row));
        QFile clip(path);
        ASSERT_TRUE(clip.open(QIODevice::ReadOnly)) << row;
        EXPECT_EQ(clip.read(4), "RIFF") << row;
    }
    EXPECT_TRUE(MeasuringVoice::soundPathForRow(MeasuringVoice::silenceRow).isEmpty());
    EXPECT_TRUE(MeasuringVoice::soundPathForRow(9).isEmpty());
    storeRaw(Setting::WeightIncrease, "none");
    EXPECT_TRUE(MeasuringVoice::soundPathFor(Setting::WeightIncrease).isEmpty());
}

TEST(MeasuringVoiceTest, StoringWritesTheTableValueUnderTheSettingsKey)
{
    MeasuringVoice::store(Setting::WeightDecrease, 5);
    MeasuringVoice::store(Setting::Baby, MeasuringVoice::silenceRow);
    EXPECT_EQ(UserDefaults::standard().stringForKey("weightingVoiceNormalTypeWeightDecrease"), "weightingVoice_5");
    EXPECT_EQ(UserDefaults::standard().stringForKey("weightingVoiceBabyType"), "none");
    MeasuringVoice::store(Setting::Baby, 11);
    EXPECT_EQ(UserDefaults::standard().stringForKey("weightingVoiceBabyType"), "none") << "no row, no change";
}

TEST(MeasuringVoiceTest, ChoicesSurviveTheSignOutWipe)
{
    MeasuringVoice::store(Setting::WeightIncrease, 3);
    MeasuringVoice::store(Setting::Baby, 6);
    QuenvarUserDefault::ClearAll();
    EXPECT_EQ(MeasuringVoice::storedRow(Setting::WeightIncrease), 3);
    EXPECT_EQ(MeasuringVoice::storedRow(Setting::Baby), 6);
}

TEST(MeasuringVoiceTest, TheOutcomeOfAWeighingPicksTheSetting)
{
    EXPECT_EQ(MeasuringVoice::settingFor(false, 60.5, 60.0), Setting::WeightIncrease);
    EXPECT_EQ(MeasuringVoice::settingFor(false, 59.5, 60.0), Setting::WeightDecrease);
    EXPECT_EQ(MeasuringVoice::settingFor(false, 60.0, 60.0), Setting::WeightUnchange);
    EXPECT_EQ(MeasuringVoice::settingFor(true, 9.0, 8.0), Setting::Baby);
}

} // namespace
