#include "scale/rules/BLEAPI.h"
#include "scale/rules/QuenvarPeripheral.h"
#include "scale/rules/ScaleHex.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(ScaleHexTest, CommandTextBecomesOneBytePerDigitPairInEitherCase)
{
    struct Case { const char* text; const char* bytes; };
    const Case cases[] = {
        {"130512012B", "130512012b"},
        {"130512012b", "130512012b"},
        {"1F05151049", "1f05151049"},   // the same bytes as its ready-made table entry
        {"1f0512144A", "1f0512144a"},
        {"2204153b", "2204153b"},
        {"", ""},
        {"abc", "ab"},                 // an odd digit at the end is left out, never read past
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuenvarPeripheral::stringTobyte(QString::fromLatin1(c.text)).toHex(), QByteArray(c.bytes)) << c.text;
}

TEST(ScaleHexTest, ReadyMadeFramesMatchTheDigitByDigitConversion)
{
    for (const char* text : {"2204153b", "1f05151049", "1f05011035", "1f05011439", "1f05111449", "1f05211459",
                             "1f05111045", "15071104000031", "1507110200002f", "1507110100002e"})
        EXPECT_EQ(QuenvarPeripheral::stringTobyte(QString::fromLatin1(text)), QByteArray::fromHex(text)) << text;
}

TEST(ScaleHexTest, ToHexKeepsAtMostThreeDigitsAndAtLeastTwo)
{
    struct Case { qint64 value; const char* link; const char* wrapper; };
    const Case cases[] = {
        {0, "00", "00"},    {5, "05", "05"},    {10, "0a", "0A"},   {59, "3b", "3B"},   {255, "ff", "FF"},
        {256, "100", "100"}, {300, "12c", "12C"}, {4660, "234", "234"}, {4096, "000", "000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BLEAPI::ToHex(c.value), QString::fromLatin1(c.link)) << c.value;
        EXPECT_EQ(QuenvarPeripheral::ToHex(c.value), QString::fromLatin1(c.wrapper)) << c.value;
    }
}

TEST(ScaleHexTest, HexToIntReadsTwoDigits)
{
    EXPECT_EQ(BLEAPI::hexToint(QStringLiteral("80")), 128);
    EXPECT_EQ(BLEAPI::hexToint(QStringLiteral("0f")), 15);
    EXPECT_EQ(QuenvarPeripheral::hexToint(QStringLiteral("ff")), 255);
    EXPECT_EQ(BLEAPI::hexToint(QStringLiteral("zz")), 0);
}

TEST(ScaleHexTest, GetMacAddressJoinsPositionsThreeToEight)
{
    EXPECT_EQ(BLEAPI::getMACAddress({"0", "1", "2", "a", "b", "c", "d", "e", "f", "9"}), QStringLiteral("abcdef"));
    EXPECT_EQ(BLEAPI::getMACAddress({"0", "1"}), QString());
}

// Reply bytes become shared texts; a text taken from the table and then changed must not change
// the table for the next frame.
TEST(ScaleHexTest, ReplyBytesBecomeDecimalTextsThatStayTheirOwn)
{
    const QByteArray bytes = QByteArray::fromHex("00090a63648080ff");
    EXPECT_EQ(ScaleHex::decimalTexts(bytes), QStringList({"0", "9", "10", "99", "100", "128", "128", "255"}));
    for (int b = 0; b < 256; ++b)
        ASSERT_EQ(ScaleHex::decimalText(quint8(b)), QString::number(b));

    QString taken = ScaleHex::decimalText(7);
    taken.append(u'5');
    taken[0] = u'8';
    EXPECT_EQ(taken, QStringLiteral("85"));
    EXPECT_EQ(ScaleHex::decimalText(7), QStringLiteral("7"));
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(ScaleHex::decimalText(200).utf16())), QStringLiteral("200")) << "ends where its text ends";
}
