#include "scale/rules/CommonHelpScale.h"

#include "platform/foundation/UserDefaults.h"
#include "store/QuenvarUserDefault.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(CommonHelpScaleTest, ModelCodesServerTypesAndNamesConvertByOneTable)
{
    struct Row { int code; int type; const char* name; };
    const Row rows[] = {{-400, 0, "KM86R"}, {-401, 1, "KM72P"}, {-402, 2, "KM72"},  {-403, 3, "KM93R"},
                        {-405, 4, "KM86S"}, {-406, 5, "KM86T"}, {-407, 6, "KM86U"}, {-408, 7, "KM93P"},
                        {-409, 9, "KM86V"}, {-410, 10, "KM86W"}};
    for (const Row& r : rows) {
        EXPECT_EQ(CommonHelp::getScaleTypeForServer(r.code), QString::number(r.type));
        EXPECT_EQ(CommonHelp::getLocalScaleTypeWithServerScaleType(r.type), QString::number(r.code));
        EXPECT_EQ(CommonHelp::getScaleNameWithServerScaleType(r.type), QString::fromLatin1(r.name));
    }
}

TEST(CommonHelpScaleTest, UnknownCodesAndTypesFallBack)
{
    EXPECT_EQ(CommonHelp::getScaleTypeForServer(-404), QStringLiteral("-2"));
    EXPECT_EQ(CommonHelp::getScaleTypeForServer(-499), QStringLiteral("-2"));
    EXPECT_EQ(CommonHelp::getLocalScaleTypeWithServerScaleType(8), QStringLiteral("-499"));
    EXPECT_EQ(CommonHelp::getLocalScaleTypeWithServerScaleType(11), QStringLiteral("-499"));
    EXPECT_EQ(CommonHelp::getScaleNameWithServerScaleType(8), QStringLiteral("0"));
    EXPECT_EQ(CommonHelp::getScaleNameWithServerScaleType(11), QStringLiteral("0"));
    EXPECT_EQ(CommonHelp::getScaleNameWithServerScaleType(-2), QStringLiteral("Quenvar"));
}

TEST(CommonHelpScaleTest, AddressFromNameNeedsThePrefixAndTwelveDigits)
{
    struct Case { const char* name; const char* address; };
    const Case cases[] = {
        {"QuenvarC3B2A119FDC8", "C8:FD:19:A1:B2:C3"},
        {"Quenvarc3b2a119fdc8", "c8:fd:19:a1:b2:c3"},  // the case of the source is kept
        {"QuenvarC3B2A119FDC", "QuenvarC3B2A119FDC"},  // 11 digits: unchanged
        {"XuenvarC3B2A119FDC8AA", "XuenvarC3B2A119FDC8AA"},
        {"Quenvar-KM86R", "Quenvar-KM86R"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommonHelp::getMacAddressFromBLE(QString::fromLatin1(c.name)), QString::fromLatin1(c.address)) << c.name;
}

TEST(CommonHelpScaleTest, AddressFromKm93TextDropsSevenCharacters)
{
    EXPECT_EQ(CommonHelp::getMacAddressFromKM93(QStringLiteral("Quenvarc3b2a119fdc8")), QStringLiteral("c8:fd:19:a1:b2:c3"));
    EXPECT_EQ(CommonHelp::getMacAddressFromKM93(QStringLiteral("Quenvarc3b2")), QString());
}

TEST(CommonHelpScaleTest, AddressFromManufacturerDataByLength)
{
    EXPECT_EQ(CommonHelp::getMacAddressFromData(QByteArray::fromHex("0102030405060708090a")),
              QStringLiteral("0a:09:08:07:06:05"));
    EXPECT_EQ(CommonHelp::getMacAddressFromData(QByteArray::fromHex("ffff112233445566")), QStringLiteral("66:55:44:33:22:11"));
    EXPECT_EQ(CommonHelp::getMacAddressFromData(QByteArray(18, '\x01')), QStringLiteral("01:01:01:01:01:01"));
    EXPECT_EQ(CommonHelp::getMacAddressFromData(QByteArray::fromHex("010203040506070809")), QString());
    EXPECT_EQ(CommonHelp::getMacAddressFromData(QByteArray()), QString());

    EXPECT_EQ(CommonHelp::getMacAddressFromKM93P(QStringLiteral("ffff112233445566")), QStringLiteral("11:22:33:44:55:66"));
    EXPECT_EQ(CommonHelp::getMacAddressFromKM93P(QStringLiteral("ffff0001665544332211")), QStringLiteral("11:22:33:44:55:66"));
    // 14 bytes: the six after the company id, never twelve groups.
    EXPECT_EQ(CommonHelp::getMacAddressFromKM93P(QStringLiteral("ffff112233445566778899aabbcc")),
              QStringLiteral("11:22:33:44:55:66"));
    EXPECT_EQ(CommonHelp::getMacAddressFromKM93P(QStringLiteral("ffff1122")), QString());

    EXPECT_EQ(CommonHelp::getScaleStatusFromData(QByteArray::fromHex("ffffa5010203040506")), QString());
    EXPECT_EQ(CommonHelp::getScaleStatusFromData(QByteArray::fromHex("ffffa501010203040506")), QStringLiteral("a501"));
}

TEST(CommonHelpScaleTest, SelectedScaleIsTheBoundEntryOfAllowedDevice)
{
    EXPECT_FALSE(CommonHelp::getSelectedDeviceAllowedToConnect());
    QuenvarUserDefault::SaveMACAdress(QVariantList{
        QVariantMap{{"mac", "11:22:33:44:55:66"}, {"scale_type", "3"}, {"demo", ""}},
        QVariantMap{{"mac", "C8:FD:19:A1:B2:C3"}, {"scale_type", "10"}, {"demo", "卧室"}}});
    EXPECT_FALSE(CommonHelp::getSelectedDeviceAllowedToConnect());

    UserDefaults::standard().setObject(QStringLiteral("c8:fd:19:a1:b2:c3"), QStringLiteral("allowedDevice"));
    EXPECT_FALSE(CommonHelp::getSelectedDeviceAllowedToConnect()) << "the comparison keeps the case";

    UserDefaults::standard().setObject(QStringLiteral("C8:FD:19:A1:B2:C3"), QStringLiteral("allowedDevice"));
    ASSERT_TRUE(CommonHelp::getSelectedDeviceAllowedToConnect());
    EXPECT_EQ(CommonHelp::getSelectedDeviceName(), QStringLiteral("卧室"));

    UserDefaults::standard().setObject(QStringLiteral("11:22:33:44:55:66"), QStringLiteral("allowedDevice"));
    EXPECT_EQ(CommonHelp::getSelectedDeviceName(), QStringLiteral("KM93R"));
}
