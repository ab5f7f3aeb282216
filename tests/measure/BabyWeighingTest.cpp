#include "ReadingIntakeFixture.h"

#include "measure/BabyModelManager.h"
#include "measure/BabyTwoStepRule.h"
#include "store/QuenvarUserDefault.h"

namespace {

using Prompt = ReadingIntakeHost::BabyPrompt;

QVariantMap clothes(const QString& clothes, const QString& trousers, const QString& shoes)
{
    return {{"babyClothesWeight", clothes}, {"babyTrousersWeight", trousers}, {"babyShoesWeight", shoes}};
}

} // namespace

class BabyWeighingTest : public ReadingIntakeFixture
{
protected:
    void SetUp() override
    {
        ReadingIntakeFixture::SetUp();
        baby = addMember({{"nick_name", "宝宝"}, {"serverID", "3001"}, {"usertype", "3"}, {"birthday", "2024-01-01"},
                          {"height", "65"}, {"gender", "1"}},
                         3);
        makeCurrent(baby);
        state._user_mode = QStringLiteral("3");
    }

    // Weighs on the scale with that weight and waits until the step has been judged.
    void weighOnce(SimulatedScale* scale, float kilograms)
    {
        const int before = int(host->prompts.size());
        scale->setWeight(kilograms);
        scale->weigh();
        ASSERT_TRUE(waitFor([&] { return host->prompts.size() > before; }));
        QTest::qWait(50);
    }

    QVariantMap baby;
};

// The baby's weight is the difference of the two weighings less its clothes, in either order;
// the first weighing only prompts for the second.
TEST_F(BabyWeighingTest, TwoWeighingsLessTheClothesGiveTheBabysWeight)
{
    for (const auto& [first, second] : {std::pair{72.4f, 78.0f}, std::pair{78.0f, 72.4f}}) {
        SCOPED_TRACE(first);
        TearDown();
        SetUp();
        BabyModelManager().savedBabyClothesAndShoesWeightWithWeightDictionary(clothes("0.3", "0.2", "0.1"), "3001");
        SimulatedScale* scale = connectScale("KM86S");
        newFrames(scale);

        weighOnce(scale, first);
        EXPECT_TRUE(host->saves.isEmpty());
        EXPECT_EQ(host->prompts, QList<Prompt>{Prompt::FirstStep});
        weighOnce(scale, second);
        ASSERT_EQ(host->saves.size(), 1);
        EXPECT_EQ(host->saves.first().values.value(2), QStringLiteral("5.0"));
        EXPECT_EQ(host->saves.first().user.value("serverID"), QVariant("3001"));
        EXPECT_EQ(host->prompts, QList<Prompt>({Prompt::FirstStep, Prompt::ReferenceViews}));
        EXPECT_EQ(newFrames(scale), QStringList({"1F 05 12 10 46", "1F 05 12 10 46"}));
        EXPECT_EQ(state._babyWeight, 0);
    }
}

// 1.8 kg or less after the clothes (a negative result included) is refused and the weighing
// starts over; more is saved.
TEST_F(BabyWeighingTest, TheLightestBabyIsAboveOnePointEight)
{
    struct Case
    {
        const char* clothes;
        QString saved;  // empty: refused
    };
    for (const Case& c : {Case{"0.2", {}}, Case{"0.1", "1.9"}, Case{"3.0", {}}}) {
        SCOPED_TRACE(c.clothes);
        TearDown();
        SetUp();
        BabyModelManager().savedBabyClothesAndShoesWeightWithWeightDictionary(clothes(c.clothes, "0", "0"), "3001");
        SimulatedScale* scale = connectScale("KM93R");
        weighOnce(scale, 70.0f);
        weighOnce(scale, 72.0f);
        if (c.saved.isEmpty()) {
            EXPECT_TRUE(host->saves.isEmpty());
            EXPECT_EQ(host->prompts, QList<Prompt>({Prompt::FirstStep, Prompt::TooLight}));
        } else {
            ASSERT_EQ(host->saves.size(), 1);
            EXPECT_EQ(host->saves.first().values,
                      QStringList({"0", "3", c.saved, "0", "0", "0", "0", "0", "0", "0", "0"}));
        }
        EXPECT_EQ(state._babyWeight, 0);
    }
}

// A 0x11 scale weighs the two steps itself: the app switches it to baby mode once its stored
// readings are done, hands it the adult's weight after step 1 and ends the weighing after step 2,
// whose weight is the baby's own.
TEST_F(BabyWeighingTest, ScaleSideStepsOnAnElevenScale)
{
    BabyModelManager().savedBabyClothesAndShoesWeightWithWeightDictionary(clothes("0.3", "0.2", "0.1"), "3001");
    SimulatedScale* scale = connectScale("KM72");
    ASSERT_TRUE(waitFor([&] { return state._scale_mode == QLatin1String("02"); }));
    EXPECT_EQ(newFrames(scale).filter("15 07"), QStringList{"15 07 11 02 00 00 2F"});
    EXPECT_EQ(state._babyTimer, nullptr) << "the acknowledgement stopped the repeats";

    weighOnce(scale, 70.5f);
    EXPECT_EQ(host->prompts, QList<Prompt>{Prompt::FirstStep});
    ASSERT_TRUE(waitFor([&] { return writtenFrames(scale).filter("15 07 11 03").size() == 1; }));
    EXPECT_EQ(writtenFrames(scale).filter("15 07 11 03"), QStringList{"15 07 11 03 02 C1 F3"});
    EXPECT_TRUE(host->saves.isEmpty());
    EXPECT_EQ(state._babyWeight, 70.5);

    weighOnce(scale, 5.6f);
    ASSERT_TRUE(waitForSaves(1));
    EXPECT_EQ(host->saves.first().values.value(2), QStringLiteral("5.0"));
    QTest::qWait(50);
    EXPECT_EQ(writtenFrames(scale).filter("15 07 11 04"), QStringList{"15 07 11 04 00 00 31"});
    EXPECT_TRUE(writtenFrames(scale).filter("1F 05 11 10").isEmpty()) << "no end of a normal reading";
}

// After a refused scale-side step 2 the marker is -1: the mode repeats ask for step 1 again and
// never build a step-2 frame from a negative weight.
TEST_F(BabyWeighingTest, RefusedScaleStepNeverSendsANegativeWeight)
{
    SimulatedScale* scale = connectScale("KM72");
    ASSERT_TRUE(waitFor([&] { return state._scale_mode == QLatin1String("02"); }));
    intake->theBabyWeight(2, 1.0f);
    ASSERT_EQ(state._newbabyWeight, -1);
    newFrames(scale);
    intake->goTheBaby();
    QTest::qWait(50);
    EXPECT_EQ(newFrames(scale), QStringList{"15 07 11 02 00 00 2F"});
}

// The rule itself, in kg: the scale-reported baby is taken as it is, a screen-side pair is
// differenced in single precision; clothes come off; three years and more still save.
TEST(BabyTwoStepRuleTest, Table)
{
    struct Case
    {
        const char* what;
        double held;
        bool byScale;
        double reading;
        std::optional<QVariantMap> clothes;
        int monthAge;
        BabyTwoStepRule::Outcome outcome;
        QString text;
        bool threeYears;
    };
    using O = BabyTwoStepRule::Outcome;
    const std::vector<Case> cases{
        {"first step", 0, false, 72.4, {}, 5, O::FirstStep, {}, false},
        {"difference less clothes", 72.4f, false, 78.0f, clothes("0.3", "0.2", "0.1"), 5, O::Accepted, "5.0", false},
        {"no clothes file", 72.4f, false, 78.0f, std::nullopt, 5, O::Accepted, "5.6", false},
        {"clothes keys missing or not numbers", 72.4f, false, 78.0f, QVariantMap{{"babyShoesWeight", "x"}}, 5,
         O::Accepted, "5.6", false},
        {"the scale worked it out", 5.6f, true, 80.0f, clothes("0.3", "0.2", "0.1"), 5, O::Accepted, "5.0", false},
        {"negative", 70.0f, false, 71.0f, clothes("3.0", "0", "0"), 5, O::TooLight, {}, false},
        {"three years", 70.0f, false, 84.0f, std::nullopt, 36, O::Accepted, "14.0", true},
        {"thirty-three months", 70.0f, false, 84.0f, std::nullopt, 33, O::Accepted, "14.0", false},
    };
    for (const Case& c : cases) {
        const BabyTwoStepRule::Result r = BabyTwoStepRule::apply(c.held, c.byScale, c.reading, c.clothes, c.monthAge);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(r.babyWeightText, c.text) << c.what;
        EXPECT_EQ(r.threeYearsOrMore, c.threeYears) << c.what;
        EXPECT_EQ(r.heldWeight, c.outcome == O::FirstStep ? c.reading : 0) << c.what;
    }
}

// The clothes file belongs to one baby; a name that is no server id is never a file name.
TEST(BabyModelManagerTest, OneFilePerBabyByServerId)
{
    BabyModelManager store;
    store.savedBabyClothesAndShoesWeightWithWeightDictionary(clothes("0.3", "0.2", "0.1"), "3001");
    EXPECT_EQ(store.getBabyClothesAndShoesWeightWithCurrentBabyServerID("3001"), clothes("0.3", "0.2", "0.1"));
    EXPECT_EQ(store.getBabyClothesAndShoesWeightWithCurrentBabyServerID("3002"), std::nullopt);
    store.savedBabyClothesAndShoesWeightWithWeightDictionary(clothes("1.0", "0", "0"), "../3001");
    EXPECT_EQ(store.getBabyClothesAndShoesWeightWithCurrentBabyServerID("../3001"), std::nullopt);
    EXPECT_EQ(store.getBabyClothesAndShoesWeightWithCurrentBabyServerID("3001"), clothes("0.3", "0.2", "0.1"));
    EXPECT_TRUE(store.getCurrentBabyClothesAndShoesWeightDirectory().endsWith("/babySavedClothesShoesWeight"));
}
