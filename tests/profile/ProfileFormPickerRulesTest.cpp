#include "body/ProfilePickerRules.h"
#include "profile/ProfileFormPickerRules.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Rows = ProfileFormPickerRules::Rows;

struct StartCase {
    const char* name;
    QVariantMap record;
    Rows rows;
};

class WaistHipStartTest : public ::testing::TestWithParam<StartCase>
{
};

TEST_P(WaistHipStartTest, OpensOnTheStoredPairOrTheDefaultRows)
{
    const Rows rows = ProfileFormPickerRules::waistHipStartRows(GetParam().record);
    EXPECT_EQ(rows.waist, GetParam().rows.waist);
    EXPECT_EQ(rows.hip, GetParam().rows.hip);
    const int count = ProfilePickerRules::waistHipColumn().rowCount();
    EXPECT_TRUE(rows.waist >= 0 && rows.waist < count && rows.hip >= 0 && rows.hip < count);
}

INSTANTIATE_TEST_SUITE_P(
    Records, WaistHipStartTest,
    ::testing::Values(StartCase{"Stored", {{"waistline", "72"}, {"hip", "95"}}, {42, 65}},
                      StartCase{"Ends", {{"waistline", "30"}, {"hip", "180"}}, {0, 150}},
                      StartCase{"NoWaist", {{"waistline", "0"}, {"hip", "95"}}, {50, 50}},
                      StartCase{"NoRecord", {}, {50, 50}},
                      StartCase{"WaistAboveTheWheel", {{"waistline", "181"}, {"hip", "95"}}, {50, 50}},
                      StartCase{"WaistWithoutHip", {{"waistline", "72"}, {"hip", "0"}}, {50, 50}},
                      StartCase{"HipBelowTheWheel", {{"waistline", "72"}, {"hip", "12"}}, {50, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfilePickerRulesTest, BabyBirthdaysGoBackToTheDayAfterThreeYearsAgo)
{
    EXPECT_EQ(ProfilePickerRules::babyEarliestBirthday(QDate(2026, 12, 13)), QDate(2023, 12, 14));
    EXPECT_EQ(ProfilePickerRules::babyEarliestBirthday(QDate(2026, 1, 31)), QDate(2023, 2, 1));
    EXPECT_EQ(ProfilePickerRules::babyEarliestBirthday(QDate(2027, 2, 28)), QDate(2024, 2, 29))
        << "the day after 28 February in a leap year";
}

} // namespace
