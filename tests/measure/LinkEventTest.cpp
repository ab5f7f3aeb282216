#include "ReadingIntakeFixture.h"

#include "platform/foundation/UserDefaults.h"
#include "body/HealthScalesAlgorithm.h"
#include "store/QuenvarUserDefault.h"

// The link's own events: the model codes name the scale kind (a KM93R leaves it to its first
// reading), the address and name are kept, Bluetooth power shows or hides its sign.
TEST_F(ReadingIntakeFixture, LinkEventsSetTheScaleKindAddressNameAndPowerSign)
{
    const std::vector<std::pair<int, QString>> kinds{{-400, "0"}, {-499, "0"}, {-401, "1"}, {-402, "2"},
                                                     {-405, "4"}, {-406, "5"}, {-407, "6"}, {-408, "7"},
                                                     {-409, "9"}, {-410, "10"}, {-403, "10"}};
    for (const auto& [code, kind] : kinds) {
        intake->GetBLEData(std::nullopt, code);
        EXPECT_EQ(state._scale_type, kind) << code;
    }
    intake->GetBLEData(QStringList{"C8:FD:19:A1:B2:C3"}, -404);
    intake->GetBLEData(QStringList{"Quenvar-KM86S"}, -1000);
    EXPECT_EQ(state._scale_mac, QStringLiteral("C8:FD:19:A1:B2:C3"));
    EXPECT_EQ(state._scale_ble_name, QStringLiteral("Quenvar-KM86S"));
    intake->GetBLEData(std::nullopt, -200);
    EXPECT_TRUE(host->bluetoothOffSign);
    EXPECT_FALSE(state._isBLEOn);
    intake->GetBLEData(std::nullopt, -300);
    EXPECT_FALSE(host->bluetoothOffSign);
    EXPECT_TRUE(state._isBLEOn);
}

// Losing the scale while stored readings come in takes the cover down and stops the mode repeats.
TEST_F(ReadingIntakeFixture, LosingTheScaleTakesTheCoverDown)
{
    SimulatedScale* scale = connectScale("KM72");
    ASSERT_TRUE(waitFor([&] { return state._scale_mode == QLatin1String("01"); }));
    host->messageWhenGettingSavedData();
    intake->theBabyWeight(1, 70.0f);
    state._user_mode = QStringLiteral("3");
    intake->GetBLEData(std::nullopt, 4);
    ASSERT_NE(state._babyTimer, nullptr) << "normal mode acknowledged: baby mode is asked for";

    central->dropConnection(scale);
    ASSERT_TRUE(waitFor([&] { return !host->cover; }));
    EXPECT_FALSE(state._isGettingSvedData);
    EXPECT_EQ(state._babyTimer, nullptr);
    EXPECT_EQ(state._scale_mode, QStringLiteral("00"));
}

// A visitor weighs as herself, never as the baby who is the current user: her profile makes the
// estimate and receives the reading.
TEST_F(ReadingIntakeFixture, VisitorWeighsAsHerself)
{
    const QVariantMap baby = addMember({{"nick_name", "宝宝"}, {"serverID", "3001"}, {"usertype", "3"},
                                        {"birthday", "2024-01-01"}, {"height", "65"}, {"gender", "1"}},
                                       3);
    makeCurrent(baby);
    const QVariantMap visitor{{"nick_name", "guest"}, {"birthday", "1995-02-02"}, {"height", "168"},
                              {"gender", "0"}, {"waistline", "70"}, {"hip", "94"}};
    QuenvarUserDefault::SaveVistorUser(visitor);
    state._user_mode = QStringLiteral("3");  // left from the baby, as the screen would not

    SimulatedScale* scale = connectScale("KM93R");
    scale->weigh();
    ASSERT_TRUE(waitForSaves(1));
    const RecordingHost::Save save = host->saves.first();
    EXPECT_EQ(save.user, visitor);
    EXPECT_EQ(save.values, HealthScalesAlgorithm::getDataForBLE20(visitor, 65.3f));
    EXPECT_TRUE(host->prompts.isEmpty()) << "no baby step";
}
