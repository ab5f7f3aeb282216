#include "ui/ExchangeSimpleAndTraditionalSingleton.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class CharacterConverterTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        converter->setSimpleFromTraditionalDic({});
        converter->setTraditionalFromSimpleDic({});
    }
    ExchangeSimpleAndTraditionalSingleton* converter =
        ExchangeSimpleAndTraditionalSingleton::sharedExchangeSimpleAndTraditionalSingleton();
};

TEST_F(CharacterConverterTest, OneSharedInstance)
{
    EXPECT_EQ(converter, ExchangeSimpleAndTraditionalSingleton::sharedExchangeSimpleAndTraditionalSingleton());
}

TEST_F(CharacterConverterTest, MapsCharacterByCharacterBothWays)
{
    converter->setSimpleFromTraditionalDic({{"體", "体"}, {"重", "重"}, {"測", "测"}, {"空", ""}});
    converter->setTraditionalFromSimpleDic({{"体", "體"}, {"测", "測"}});

    EXPECT_EQ(converter->getSimpleFromTraditional("測體重 60kg"), "测体重 60kg");
    EXPECT_EQ(converter->getTraditionalFromSimple("测体重 60kg"), "測體重 60kg");
    EXPECT_EQ(converter->getSimpleFromTraditional("空"), "空") << "an empty entry keeps the character";
    EXPECT_EQ(converter->getSimpleFromTraditional(""), "");
    EXPECT_EQ(converter->getSimpleFromTraditional(QString::fromUtf8("體😊")), QString::fromUtf8("体😊"))
        << "surrogate pairs pass through";
}

TEST_F(CharacterConverterTest, WithoutTablesEverythingPassesUnchanged)
{
    EXPECT_EQ(converter->getSimpleFromTraditional("體重 abc 123"), "體重 abc 123");
    EXPECT_EQ(converter->getTraditionalFromSimple("体重"), "体重");
}

} // namespace
