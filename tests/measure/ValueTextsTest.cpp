// The value circles' texts and arrows, and which result sound a weighing plays.
#include "measure/ValueTexts.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

TEST(ValueTextsTest, TextsAndArrows)
{
    struct Case {
        const char* name;
        double w, lw, water, lwater, fat, lfat;
        const char *weight, *waterText, *fatText;
        bool wUp, waterUp, fatUp;
    };
    const Case cases[] = {
        {"no previous measurement", 60, 0, 55.8, 0, 18.94, 0, "60.0kg", "55.8%", "18.9%", true, true, true},
        {"all went down", 60.35, 61, 50, 51, 18, 19, "60.35kg", "50.0%", "18.0%", false, false, false},
        {"unchanged points up", 60, 60, 50, 50, 18, 18, "60.0kg", "50.0%", "18.0%", true, true, true},
        {"no weight", 0, 60, 50, 50, 18, 18, "－－", "50.0%", "18.0%", false, true, true},
        {"fat rate at 5 hides water too", 60, 60, 55, 50, 5, 18, "60.0kg", "－－", "－－", true, true, false},
        {"fat rate just above 5", 60, 60, 55, 50, 5.01, 5, "60.0kg", "55.0%", "5.0%", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ValueTexts t = ValueTexts::make(c.w, c.lw, c.water, c.lwater, c.fat, c.lfat);
        EXPECT_EQ(t.weight, QString::fromUtf8(c.weight));
        EXPECT_EQ(t.water, QString::fromUtf8(c.waterText));
        EXPECT_EQ(t.fatRate, QString::fromUtf8(c.fatText));
        EXPECT_EQ(t.weightUp, c.wUp);
        EXPECT_EQ(t.waterUp, c.waterUp);
        EXPECT_EQ(t.fatRateUp, c.fatUp);
    }
}

TEST(ResultSoundTest, DefaultsByKindAndWeightMove)
{
    EXPECT_EQ(ResultSound::nameFor(false, 60, 0), QStringLiteral("weightingVoice_0"));
    EXPECT_EQ(ResultSound::nameFor(true, 8, 9), QStringLiteral("weightingVoice_4"));
}

TEST(ResultSoundTest, ChosenSoundsAndSilence)
{
    UserDefaults& d = UserDefaults::standard();
    d.setObject(QStringLiteral("up"), QStringLiteral("weightingVoiceNormalTypeWeightIncrease"));
    d.setObject(QStringLiteral("none"), QStringLiteral("weightingVoiceNormalTypeWeightDecrease"));
    d.setObject(QStringLiteral("same"), QStringLiteral("weightingVoiceNormalTypeWeightUnchange"));
    d.setObject(QStringLiteral("baby"), QStringLiteral("weightingVoiceBabyType"));
    d.setObject(QString(), QStringLiteral("weightingVoiceBabyType"));
    EXPECT_EQ(ResultSound::nameFor(false, 60.01, 60), QStringLiteral("up"));
    EXPECT_TRUE(ResultSound::nameFor(false, 59.99, 60).isNull());  // "none" silences only the decrease
    EXPECT_EQ(ResultSound::nameFor(false, 60, 60), QStringLiteral("same"));
    EXPECT_EQ(ResultSound::nameFor(true, 60, 60), QStringLiteral("weightingVoice_4"));  // empty: default
    d.setObject(QStringLiteral("baby"), QStringLiteral("weightingVoiceBabyType"));
    EXPECT_EQ(ResultSound::nameFor(true, 59, 60), QStringLiteral("baby"));
}

// A weighing may end with a sound while any way the weight can move still has one.
TEST(ResultSoundTest, AWeighingMayPlayWhileAnyOfItsSoundsIsLeft)
{
    struct Case {
        const char* what;
        QStringList silenced;
        bool normalMayPlay;
        bool babyMayPlay;
    };
    const QString up = QStringLiteral("weightingVoiceNormalTypeWeightIncrease");
    const QString down = QStringLiteral("weightingVoiceNormalTypeWeightDecrease");
    const QString same = QStringLiteral("weightingVoiceNormalTypeWeightUnchange");
    const QString baby = QStringLiteral("weightingVoiceBabyType");
    const QList<Case> cases{
        {"nothing silenced", {}, true, true},
        {"two of the three moves silenced", {up, down}, true, true},
        {"the other two silenced", {down, same}, true, true},
        {"every move silenced", {up, down, same}, false, true},
        {"only the baby's silenced", {baby}, true, false},
        {"everything silenced", {up, down, same, baby}, false, false},
    };
    UserDefaults& d = UserDefaults::standard();
    for (const Case& c : cases) {
        for (const QString& key : {up, down, same, baby})
            d.setObject(c.silenced.contains(key) ? QStringLiteral("none") : QString(), key);
        EXPECT_EQ(ResultSound::mayPlay(false), c.normalMayPlay) << c.what;
        EXPECT_EQ(ResultSound::mayPlay(true), c.babyMayPlay) << c.what;
    }
}
