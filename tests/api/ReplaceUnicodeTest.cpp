// Decoding of server messages.
#include "api/QuenvarClient.h"
#include "api/OldStyleStringDecoder.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase
{
    const char* name;
    QString message;
    QString decoded;  // null: cannot be decoded
};

std::ostream& operator<<(std::ostream& os, const DecodeCase& c)
{
    return os << c.name;
}

class ReplaceUnicode : public ::testing::TestWithParam<DecodeCase>
{
};

} // namespace

TEST_P(ReplaceUnicode, DecodesTheOldStyleEscapes)
{
    const DecodeCase& c = GetParam();
    const QString decoded = QuenvarClient::replaceUnicode(c.message);
    EXPECT_EQ(decoded, c.decoded);
    EXPECT_EQ(decoded.isNull(), c.decoded.isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ReplaceUnicode,
    ::testing::Values(
        DecodeCase{"Nothing", QString(), QStringLiteral("亲，网络不给力哦！")},
        DecodeCase{"Empty", QStringLiteral(""), QStringLiteral("")},
        DecodeCase{"PlainChinese", QStringLiteral("用户不存在"), QStringLiteral("用户不存在")},
        DecodeCase{"LowerU", QStringLiteral("\\u7528\\u6237"), QStringLiteral("用户")},
        DecodeCase{"UpperU", QStringLiteral("\\U7528\\U6237"), QStringLiteral("用户")},
        DecodeCase{"HexCaseFree", QStringLiteral("\\u4E2d"), QStringLiteral("中")},
        DecodeCase{"ShortHexStopsAtNonHex", QStringLiteral("\\u41x"), QStringLiteral("Ax")},
        DecodeCase{"HexTakesFourDigitsOnly", QStringLiteral("\\u00410"), QStringLiteral("A0")},
        DecodeCase{"SurrogatePair", QStringLiteral("\\ud83d\\ude00"), QString::fromUtf8("\xF0\x9F\x98\x80")},
        DecodeCase{"Quotes", QStringLiteral("say \"hi\""), QStringLiteral("say \"hi\"")},
        DecodeCase{"ControlEscapes", QStringLiteral("a\\tb\\nc"), QStringLiteral("a\tb\nc")},
        DecodeCase{"BellToVerticalTab", QStringLiteral("\\a\\b\\f\\v\\r"), QStringLiteral("\a\b\f\v\r")},
        DecodeCase{"BackslashBackslash", QStringLiteral("a\\\\b"), QStringLiteral("a\\b")},
        DecodeCase{"EscapedCrLfAsText", QStringLiteral("one\\\\r\\\\ntwo"), QStringLiteral("one\ntwo")},
        DecodeCase{"RealCrLfStays", QStringLiteral("one\\r\\ntwo"), QStringLiteral("one\r\ntwo")},
        DecodeCase{"Octal", QStringLiteral("\\101\\102"), QStringLiteral("AB")},
        DecodeCase{"OctalAtMostThreeDigits", QStringLiteral("\\1015"), QStringLiteral("A5")},
        DecodeCase{"OctalShort", QStringLiteral("\\7x"), QString(QChar(7)) + u'x'},
        DecodeCase{"UnknownEscapeIsTheCharacter", QStringLiteral("\\q\\中"), QStringLiteral("q中")},
        DecodeCase{"BackslashNewline", QStringLiteral("a\\\nb"), QStringLiteral("a\nb")},
        DecodeCase{"LoneTrailingBackslash", QStringLiteral("bad\\"), QString()},
        DecodeCase{"EscapedQuoteClosesEarly", QStringLiteral("a\\\"b"), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OldStyleStringDecoder, RefusesTextThatIsNotOneQuotedString)
{
    EXPECT_TRUE(OldStyleStringDecoder::decodeQuoted(QStringLiteral("abc")).isNull());
    EXPECT_TRUE(OldStyleStringDecoder::decodeQuoted(QStringLiteral("\"abc")).isNull());
    EXPECT_TRUE(OldStyleStringDecoder::decodeQuoted(QStringLiteral("\"a\"b\"")).isNull());
    EXPECT_EQ(OldStyleStringDecoder::decodeQuoted(QStringLiteral("\"\"")), QStringLiteral(""));
    EXPECT_FALSE(OldStyleStringDecoder::decodeQuoted(QStringLiteral("\"\"")).isNull());
}
