#include "scale/rules/ScaleModelTable.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(ScaleModelTableTest, ExactNamesAndPrefixesInTableOrder)
{
    struct Case { const char* name; int code; };
    const Case cases[] = {
        {"Quenvar-KM72", -402},   {"Quenvar-KM74", -402},   {"Quenvar-KM72P", -401},  {"Quenvar-KM72P1", -401},
        {"Quenvar-KM86R", -400},  {"Quenvar-KM93R", -403},  {"Quenvar-KM86S", -405},  {"Quenvar-KM86S2", -405},
        {"Quenvar-KM86T", -406},  {"Quenvar-KM86Tx", -406}, {"Quenvar-KM86U", -407},  {"KM93P", -408},
        {"Quenvar-KM86V", -409},  {"Quenvar-KM86V3", -409}, {"Quenvar-KM86W", -410},
        // Exact names only: anything longer is not that model.
        {"Quenvar-KM72P2", -499}, {"Quenvar-KM86W2", -499}, {"Quenvar-KM93R1", -499}, {"Quenvar-KM86R", -400},
        {"Quenvar", -499},
    };
    for (const Case& c : cases) {
        const ScaleModelTable::Recognition r = ScaleModelTable::recognise(QString::fromLatin1(c.name));
        EXPECT_EQ(r.modelCode, c.code) << c.name;
        EXPECT_EQ(r.recognised, c.code != -499) << c.name;
        EXPECT_EQ(r.scaleName, c.code == -499 ? QStringLiteral("UNKNOW") : QString::fromLatin1(c.name)) << c.name;
    }
}

TEST(ScaleModelTableTest, NameFilterLetsOnlyOurScalesThrough)
{
    EXPECT_TRUE(ScaleModelTable::passesNameFilter(QStringLiteral("Quenvar-KM72")));
    EXPECT_TRUE(ScaleModelTable::passesNameFilter(QStringLiteral("QuenvarAnything")));
    EXPECT_TRUE(ScaleModelTable::passesNameFilter(QStringLiteral("KM93P")));
    EXPECT_FALSE(ScaleModelTable::passesNameFilter(QStringLiteral("KM93P1")));
    EXPECT_FALSE(ScaleModelTable::passesNameFilter(QStringLiteral("quenvar-KM72")));
    EXPECT_FALSE(ScaleModelTable::passesNameFilter(QString()));
}
