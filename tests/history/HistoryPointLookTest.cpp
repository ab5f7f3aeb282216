#include "history/HistoryPointLook.h"

#include <gtest/gtest.h>

namespace L = HistoryPointLook;

namespace {

QStringList entry(const QString& fat, const QString& category = "0")
{
    QStringList e(26);
    e[6] = fat;
    e[16] = category;
    return e;
}

} // namespace

TEST(HistoryPointLookTest, PointsWarnOnlyForAdultsWithoutComposition)
{
    struct Case {
        const char* name;
        QStringList entry;
        int age;
        bool dayIsYoung;
        L::Tint expected;
    };
    const Case cases[] = {
        {"with composition", entry("18"), 30, false, L::Tint::Theme},
        {"fat 5.0", entry("5.0"), 30, false, L::Tint::Warning},
        {"fat 5.1", entry("5.1"), 30, false, L::Tint::Theme},
        {"a child's measurement", entry("0"), 10, false, L::Tint::Theme},
        {"a day of a baby's measurement", entry("0"), 30, true, L::Tint::Theme},
    };
    for (const Case& c : cases)
        EXPECT_EQ(L::pointTint(c.entry, c.age, c.dayIsYoung), c.expected) << c.name;
    EXPECT_TRUE(L::isYoung(entry("18", "1"), 30));
    EXPECT_TRUE(L::isYoung(entry("18"), 10));
    EXPECT_FALSE(L::isYoung(entry("18"), 11));
}

TEST(HistoryPointLookTest, SelectedImageAndWarningColourFollowTheTheme)
{
    EXPECT_EQ(L::selectedImage(entry("18"), 30, "violet.png"), "history_selectedpoint_violet.png");
    EXPECT_EQ(L::selectedImage(entry("4"), 30, "violet.png"), "history_selectedpoint_charmingRed.png");
    EXPECT_EQ(L::selectedImage(entry("4"), 30, "orange.png"), "history_selectedpoint_skyBlue.png");
    EXPECT_EQ(L::selectedImage(entry("4"), 8, "orange.png"), "history_selectedpoint_orange.png");
    EXPECT_EQ(L::warningColour("seaBlue.png"), QColor(209, 70, 131));
    EXPECT_EQ(L::warningColour("orange.png"), QColor(8, 152, 255));
}
