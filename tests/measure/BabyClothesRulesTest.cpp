// The baby clothes-weight editor's typing checks, stored texts and the per-baby file.
#include "measure/BabyClothesRules.h"
#include "measure/BabyModelManager.h"

#include <gtest/gtest.h>

TEST(BabyClothesRulesTest, TypingChecks)
{
    struct Case { const char* typed; const char* after; const char* alert; };
    const Case cases[] = {
        {"6", "", "输入重量值不能超过5kg！"},
        {"5.5", "5.", "输入重量值不能超过5kg！"},
        {"5.00", "5.0", "只能输入一位小数！"},  // not above 5: only the length test
        {"0.25", "0.2", "只能输入一位小数！"},
        {".55", ".55", nullptr},
        {"5", "5", nullptr},
        {"1.5", "1.5", nullptr},
        {"", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const BabyClothesRules::Checked checked = BabyClothesRules::afterChange(QString::fromUtf8(c.typed));
        EXPECT_EQ(checked.text, QString::fromUtf8(c.after));
        EXPECT_EQ(checked.alert, c.alert ? QString::fromUtf8(c.alert) : QString());
    }
}

TEST(BabyClothesRulesTest, StoredAndShownTexts)
{
    EXPECT_EQ(BabyClothesRules::confirmed(QString(), QStringLiteral(".55"), QStringLiteral("1")),
              QVariantMap({{"babyClothesWeight", "0.0"}, {"babyTrousersWeight", "0.6"}, {"babyShoesWeight", "1.0"}}));
    EXPECT_EQ(BabyClothesRules::fieldText(QStringLiteral("0.0")), QString());
    EXPECT_EQ(BabyClothesRules::fieldText(QVariant()), QString());
    EXPECT_EQ(BabyClothesRules::fieldText(QStringLiteral("0.3")), QStringLiteral("0.3"));
    EXPECT_EQ(BabyClothesRules::buttonTitle(QVariant()), QStringLiteral("0.0kg"));
    EXPECT_EQ(BabyClothesRules::buttonTitle(QStringLiteral("1.5")), QStringLiteral("1.5kg"));
}

TEST(BabyClothesRulesTest, BabiesWithoutServerIdKeepTheirOwnFile)
{
    struct Case { const char* serverId; const char* id; const char* key; };
    const Case cases[] = {
        {"3001", "7", "3001"},
        {"0", "7", "local-7"},
        {"", "8", "local-8"},
        {"0", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BabyModelManager::fileKeyForBaby({{"serverID", c.serverId}, {"id", c.id}}), QString::fromUtf8(c.key));

    BabyModelManager store;
    const QString first = BabyModelManager::fileKeyForBaby({{"serverID", "0"}, {"id", "7"}});
    const QString second = BabyModelManager::fileKeyForBaby({{"serverID", "0"}, {"id", "8"}});
    store.savedBabyClothesAndShoesWeightWithWeightDictionary(BabyClothesRules::confirmed("0.3", "0.2", "0.1"), first);
    store.savedBabyClothesAndShoesWeightWithWeightDictionary(BabyClothesRules::confirmed("1.0", "", ""), second);
    EXPECT_EQ(store.getBabyClothesAndShoesWeightWithCurrentBabyServerID(first),
              BabyClothesRules::confirmed("0.3", "0.2", "0.1"));
    EXPECT_EQ(store.getBabyClothesAndShoesWeightWithCurrentBabyServerID(second),
              BabyClothesRules::confirmed("1.0", "", ""));
    EXPECT_EQ(store.getBabyClothesAndShoesWeightWithCurrentBabyServerID(QString()), std::nullopt);
    EXPECT_EQ(store.getBabyClothesAndShoesWeightWithCurrentBabyServerID("local-"), std::nullopt);
}
