#include "ScaleLinkFixture.h"

#include "platform/foundation/Clock.h"

#include "support/QtPrinters.h"

#include <QTimeZone>

namespace {

QStringList userInfo(const QString& height = "175", const QString& birthday = "1994-03-02",
                     const QString& unit = "1", const QString& sex = "1")
{
    return {"小明", "head.png", sex, birthday, height, unit, "1", "3", "80", "95"};
}

enum class Channel { Command, Stored, Nothing };

struct CommandCase
{
    const char* what;
    int scaleTypet;
    std::function<void(BLEAPI&)> send;
    const char* bytes;  // as they reach the scale; "" when nothing is sent
    Channel channel = Channel::Command;
};

class BLEAPICommandsTest : public ScaleLinkFixture
{
protected:
    void SetUp() override
    {
        ScaleLinkFixture::SetUp();
        Clock::setFixed(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
        scale = addScale("KM72P");
        connectTo(scale);
        ASSERT_TRUE(waitFor([&] { return listener->lastData(5).has_value(); })) << "the scale's greeting";
        scale->clearWrites();
    }

    SimulatedScale* scale = nullptr;
};

} // namespace

TEST_F(BLEAPICommandsTest, EveryCommandFrameByteForByte)
{
    const QStringList user = userInfo();
    const QDateTime base(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::systemTimeZone());
    const CommandCase cases[] = {
        {"user information, 0x11", 2, [&](BLEAPI& l) { l.didSendUserInfo(user); }, "11 08 11 AF 1E 01 01 F9"},
        {"user information, 0x12 scale uses 0x01", 4, [&](BLEAPI& l) { l.didSendUserInfo(user); }, "11 08 01 AF 1E 01 01 E9"},
        {"user information, before any reply", 0, [&](BLEAPI& l) { l.didSendUserInfo(user); }, "11 08 01 AF 1E 01 01 E9"},
        {"height 59 raised to 60", 2, [&](BLEAPI& l) { l.didSendUserInfo(userInfo("59")); }, "11 08 11 3C 1E 01 01 86"},
        {"height 221 lowered to 220", 2, [&](BLEAPI& l) { l.didSendUserInfo(userInfo("221")); }, "11 08 11 DC 1E 01 01 26"},
        {"age 5 raised to 6", 2, [&](BLEAPI& l) { l.didSendUserInfo(userInfo("175", "2019-01-01")); }, "11 08 11 AF 06 01 01 E1"},
        {"age 81 lowered to 80", 2, [&](BLEAPI& l) { l.didSendUserInfo(userInfo("175", "1943-12-31")); }, "11 08 11 AF 50 01 01 2B"},
        {"70 inches sent as 177 cm", 2, [&](BLEAPI& l) { l.didSendUserInfo(userInfo("70", "1994-03-02", "2")); }, "11 08 11 B1 1E 01 01 FB"},
        {"female", 2, [&](BLEAPI& l) { l.didSendUserInfo(userInfo("175", "1994-03-02", "1", "0")); }, "11 08 11 AF 1E 00 01 F8"},
        {"stored readings, 0x01", 1, [&](BLEAPI& l) { l.didSendUserInfoForSavedData(user); }, "13 08 01 AF 1E 01 01 EB"},
        {"stored readings do not convert inches", 2,
         [&](BLEAPI& l) { l.didSendUserInfoForSavedData(userInfo("70", "1994-03-02", "2")); }, "13 08 11 46 1E 01 01 92"},
        {"stored readings, 0x12 fixed frame", 4, [&](BLEAPI& l) { l.didSendUserInfoForSavedData(user); }, "13 05 12 01 2B"},
        {"end of reading, 0x11", 2, [](BLEAPI& l) { l.didSendOver(); }, "1F 05 11 10 45"},
        {"end of reading, 0x12", 4, [](BLEAPI& l) { l.didSendOver(); }, "1F 05 12 10 46"},
        {"end of reading, 0x01", 1, [](BLEAPI& l) { l.didSendOver(); }, "1F 05 01 10 35"},
        {"end of reading, weight-only type", 3, [](BLEAPI& l) { l.didSendOver(); }, "1F 05 01 10 35"},
        {"end of reading, 0x15 type", 10, [](BLEAPI& l) { l.didSendOver(); }, "1F 05 01 10 35"},
        {"end of stored, 0x11", 2, [](BLEAPI& l) { l.didSendOverForSavedData(); }, "1F 05 11 14 49"},
        {"end of stored, 0x12", 4, [](BLEAPI& l) { l.didSendOverForSavedData(); }, "1F 05 12 14 4A"},
        {"end of stored, 0x01", 7, [](BLEAPI& l) { l.didSendOverForSavedData(); }, "1F 05 01 14 39"},
        {"normal mode, 0x11", 2, [](BLEAPI& l) { l.normalButtonPressed(); }, "15 07 11 01 00 00 2E"},
        {"normal mode, 0x12", 4, [](BLEAPI& l) { l.normalButtonPressed(); }, "15 07 12 01 00 00 2F"},
        {"normal mode, 0x01: nothing", 1, [](BLEAPI& l) { l.normalButtonPressed(); }, "", Channel::Nothing},
        {"baby step 1, 0x11", 2, [](BLEAPI& l) { l.baby1ButtonPressed(); }, "15 07 11 02 00 00 2F"},
        {"baby step 1, 0x12", 4, [](BLEAPI& l) { l.baby1ButtonPressed(); }, "15 07 12 02 00 00 30"},
        {"baby step 1, 0x15 type: nothing", 10, [](BLEAPI& l) { l.baby1ButtonPressed(); }, "", Channel::Nothing},
        {"baby step 2, 0x12", 4, [](BLEAPI& l) { l.baby2ButtonPressed(65.3f); }, "15 07 12 03 02 8D C0"},
        {"baby step 2, 0x11", 2, [](BLEAPI& l) { l.baby2ButtonPressed(65.3f); }, "15 07 11 03 02 8D BF"},
        {"baby step 2, other types use 0x11", 1, [](BLEAPI& l) { l.baby2ButtonPressed(65.3f); }, "15 07 11 03 02 8D BF"},
        {"baby step 2, weight 0: nothing", 2, [](BLEAPI& l) { l.baby2ButtonPressed(0.0f); }, "", Channel::Nothing},
        {"baby step 2, weight -1: nothing", 2, [](BLEAPI& l) { l.baby2ButtonPressed(-1.0f); }, "", Channel::Nothing},
        {"end of baby, 0x12", 4, [](BLEAPI& l) { l.didSendOverForBaby(); }, "15 07 12 04 00 00 32"},
        {"end of baby, 0x11", 2, [](BLEAPI& l) { l.didSendOverForBaby(); }, "15 07 11 04 00 00 31"},
        {"end of baby, other types use 0x11", 0, [](BLEAPI& l) { l.didSendOverForBaby(); }, "15 07 11 04 00 00 31"},
        {"0x15 end of reading", 10, [](BLEAPI& l) { l.didSendOverNew(); }, "1F 05 15 10 49"},
        {"0x15 control", 11, [&](BLEAPI& l) { l.didSend13ForControllNew(QStringList()); }, "13 09 15 01 10 00 00 00 42"},
        {"0x15 clock, one day after the base", 10,
         [&](BLEAPI& l) { l.didSendDateForSavedDataNew(base.addDays(1), base); }, "20 08 15 80 51 01 00 0F", Channel::Stored},
        {"0x15 clock, fractions cut off", 10,
         [&](BLEAPI& l) { l.didSendDateForSavedDataNew(base.addMSecs(86400999), base); }, "20 08 15 80 51 01 00 0F",
         Channel::Stored},
        {"0x15 stored readings", 10, [](BLEAPI& l) { l.didSendUserInfoForSavedDataNew(std::nullopt); }, "22 04 15 3B",
         Channel::Stored},
        {"0x15 end of stored", 10, [](BLEAPI& l) { l.didSendOverForSavedDataNew(); }, "1F 05 15 14 4D"},
        {"0x15 normal mode", 10, [](BLEAPI& l) { l.normalButtonPressedNew(); }, "15 07 15 01 00 00 32"},
        {"0x15 baby step 1", 10, [](BLEAPI& l) { l.baby1ButtonPressedNew(); }, "15 07 15 02 00 00 33"},
        {"0x15 baby step 2", 10, [](BLEAPI& l) { l.baby2ButtonPressedNew(65.3f); }, "15 07 15 03 02 8D C3"},
        {"0x15 end of baby", 10, [](BLEAPI& l) { l.didSendOverForBabyNew(); }, "15 07 15 04 00 00 35"},
    };

    for (const CommandCase& c : cases) {
        scale->clearWrites();
        link->setScaleTypet(c.scaleTypet);
        c.send(*link);
        if (c.channel == Channel::Nothing) {
            QTest::qWait(20);
            EXPECT_TRUE(scale->writes().isEmpty()) << c.what;
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return !scale->writes().isEmpty(); })) << c.what;
        const SimulatedScale::Write w = scale->writes().first();
        EXPECT_EQ(w.value.toHex(' ').toUpper(), QByteArray(c.bytes)) << c.what;
        if (c.channel == Channel::Command) {
            EXPECT_EQ(w.characteristic, SimulatedScale::commandUuid()) << c.what;
            // The command characteristic takes both kinds; it gets one write, without response.
            EXPECT_EQ(w.type, BleWriteType::WithoutResponse) << c.what;
        } else {
            EXPECT_EQ(w.characteristic, SimulatedScale::storedCommandUuid()) << c.what;
            EXPECT_EQ(w.type, BleWriteType::WithResponse) << c.what;
        }
        QTest::qWait(5);
        EXPECT_EQ(scale->writes().size(), 1) << c.what;
    }
    EXPECT_TRUE(alerts->shown.isEmpty());
}

TEST_F(BLEAPICommandsTest, MissingOrUnreadableUserInformationRaisesTheAlertAndSendsNothing)
{
    link->setScaleTypet(4);
    link->didSendUserInfoForSavedData(std::nullopt);  // even the fixed 0x12 frame needs the array
    link->didSendUserInfo(std::nullopt);
    link->didSendUserInfo(QStringList{"only", "three", "slots"});
    link->didSend13ForControllNew(std::nullopt);
    QTest::qWait(20);
    EXPECT_TRUE(scale->writes().isEmpty());
    ASSERT_EQ(alerts->shown.size(), 4);
    EXPECT_EQ(alerts->shown.first(), QStringLiteral("请先完善个人资料，再上秤测量"));
}

TEST_F(BLEAPICommandsTest, NothingIsWrittenWithoutAScale)
{
    ScaleLinkFixture::TearDown();
    ScaleLinkFixture::SetUp();
    EXPECT_EQ(link->currentPeripheral(), nullptr);
    link->didSendOver();
    link->didSendUserInfo(userInfo());
    EXPECT_TRUE(alerts->shown.isEmpty());
}
