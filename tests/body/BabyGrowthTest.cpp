#include "body/BabyGrowthStandard.h"
#include "body/CommonHelpBaby.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct MonthAgeCase
{
    const char* birthday;
    const char* today;
    int expected;
};

void PrintTo(const MonthAgeCase& c, std::ostream* os)
{
    *os << "born " << c.birthday << ", today " << c.today;
}

class MonthAge : public testing::TestWithParam<MonthAgeCase> {};

TEST_P(MonthAge, CountsCompletedCalendarMonths)
{
    EXPECT_EQ(CommonHelp::getBabyMonthAgeWithBirthday(QString::fromLatin1(GetParam().birthday),
                                                      QString::fromLatin1(GetParam().today)),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    CommonHelpBaby, MonthAge,
    testing::Values(MonthAgeCase{"2014-03-15", "2014-03-15", 0},
                    MonthAgeCase{"2014-03-15", "2014-04-14", 0},
                    MonthAgeCase{"2014-03-15", "2014-04-15", 1},
                    MonthAgeCase{"2014-03-15", "2014-09-30", 6},
                    MonthAgeCase{"2014-03-15", "2015-03-14", 11},
                    MonthAgeCase{"2014-03-15", "2015-03-15", 12},
                    MonthAgeCase{"2014-03-15", "2015-06-14", 12},
                    MonthAgeCase{"2014-03-15", "2015-06-15", 15},
                    MonthAgeCase{"2014-03-15", "2016-03-15", 24},
                    MonthAgeCase{"2014-03-15", "2017-03-14", 33},
                    MonthAgeCase{"2014-03-15", "2017-03-15", 36},
                    MonthAgeCase{"2014-03-15", "2020-01-01", 36},
                    // before the birthday
                    MonthAgeCase{"2014-03-15", "2014-03-14", 36},
                    // the boundary 2015-02-31 lies between the end of February and March 1st
                    MonthAgeCase{"2015-01-31", "2015-02-28", 0},
                    MonthAgeCase{"2015-01-31", "2015-03-01", 1},
                    MonthAgeCase{"2015-01-31", "2015-03-30", 1},
                    MonthAgeCase{"2015-01-31", "2015-03-31", 2},
                    // across the turn of the year
                    MonthAgeCase{"2014-11-20", "2015-01-19", 1},
                    MonthAgeCase{"2014-11-20", "2015-01-20", 2},
                    MonthAgeCase{"2014-11-20", "2016-02-20", 15},
                    // no usable birthday
                    MonthAgeCase{"", "2015-01-01", 36},
                    MonthAgeCase{"2014-3-5", "2014-04-01", 36}));

TEST(CommonHelpBaby, BoundariesAdvanceByCalendarMonthsKeepingTheDay)
{
    QStringList single;
    QString date = QStringLiteral("2014-11-20");
    for (int i = 0; i < 12; ++i)
        single << (date = CommonHelp::getEverySingleMonthWithBirthday(date));
    EXPECT_EQ(single, (QStringList{"2014-12-20", "2015-01-20", "2015-02-20", "2015-03-20",
                                   "2015-04-20", "2015-05-20", "2015-06-20", "2015-07-20",
                                   "2015-08-20", "2015-09-20", "2015-10-20", "2015-11-20"}));
    QStringList threes;
    for (int i = 0; i < 8; ++i)
        threes << (date = CommonHelp::getEveryThreeMonthWithBirthday(date));
    EXPECT_EQ(threes, (QStringList{"2016-02-20", "2016-05-20", "2016-08-20", "2016-11-20",
                                   "2017-02-20", "2017-05-20", "2017-08-20", "2017-11-20"}));

    EXPECT_EQ(CommonHelp::getEverySingleMonthWithBirthday("2015-01-31"), QStringLiteral("2015-02-31"));
    EXPECT_EQ(CommonHelp::getEveryThreeMonthWithBirthday("2015-11-05"), QStringLiteral("2016-02-05"));
    EXPECT_EQ(CommonHelp::getEveryThreeMonthWithBirthday("2015-10-05"), QStringLiteral("2016-01-05"));
}

struct RangeCase
{
    BabyGrowthStandard::Measure measure;
    int monthAge;
    int sex;
    const char* expected;
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << "measure " << int(c.measure) << ", month age " << c.monthAge << ", sex " << c.sex;
}

class ReferenceRanges : public testing::TestWithParam<RangeCase> {};

TEST_P(ReferenceRanges, ShowTheRowOfTheMonthAgeAndSex)
{
    QString text;
    switch (GetParam().measure) {
    case BabyGrowthStandard::Measure::Weight:
        text = BabyGrowthStandard::getBabyWeightStandardWithMonthAge(GetParam().monthAge, GetParam().sex);
        break;
    case BabyGrowthStandard::Measure::Height:
        text = BabyGrowthStandard::getBabyHeightStandardWithMonthAge(GetParam().monthAge, GetParam().sex);
        break;
    case BabyGrowthStandard::Measure::HeadCircumference:
        text = BabyGrowthStandard::getBabyHeadCircumferenceStandardWithMonthAge(GetParam().monthAge,
                                                                                 GetParam().sex);
        break;
    }
    EXPECT_EQ(text, QString::fromLatin1(GetParam().expected));
}

using M = BabyGrowthStandard::Measure;

INSTANTIATE_TEST_SUITE_P(
    BabyGrowthStandard, ReferenceRanges,
    testing::Values(RangeCase{M::Weight, 0, 1, "2.9-3.7"}, RangeCase{M::Weight, 0, 2, "2.9-3.6"},
                    RangeCase{M::Weight, 0, 0, "2.9-3.6"}, RangeCase{M::Weight, 10, 0, "8.0-10.0"},
                    RangeCase{M::Weight, 12, 1, "9.0-11.2"}, RangeCase{M::Weight, 33, 0, "12.2-15.2"},
                    RangeCase{M::Weight, 36, 1, "13.1-16.4"},
                    // month ages without a row take the 36 row
                    RangeCase{M::Weight, 13, 1, "13.1-16.4"}, RangeCase{M::Weight, -1, 0, "12.7-15.8"},
                    RangeCase{M::Height, 0, 1, "48.6-52.2"}, RangeCase{M::Height, 21, 0, "81.2-87.7"},
                    RangeCase{M::Height, 36, 1, "93.7-101.4"}, RangeCase{M::Height, 40, 0, "92.5-100.1"},
                    RangeCase{M::HeadCircumference, 0, 0, "32.8-35.2"},
                    RangeCase{M::HeadCircumference, 9, 1, "44.0-46.6"},
                    RangeCase{M::HeadCircumference, 36, 0, "47.3-49.8"}));

TEST(BabyGrowthStandard, EveryListedMonthAgeHasItsOwnRowUpTo33Months)
{
    const QList<int> listed{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 18, 21, 24, 27, 30, 33};
    for (M measure : {M::Weight, M::Height, M::HeadCircumference}) {
        for (int sex : {0, 1}) {
            float previousMinimum = 0;
            for (int monthAge : listed) {
                const auto range = BabyGrowthStandard::referenceRange(measure, monthAge, sex);
                EXPECT_GT(range.minimum, previousMinimum) << "month age " << monthAge;
                EXPECT_LT(range.minimum, range.maximum) << "month age " << monthAge;
                previousMinimum = range.minimum;
            }
            EXPECT_LT(previousMinimum, BabyGrowthStandard::referenceRange(measure, 36, sex).minimum);
            ASSERT_TRUE(BabyGrowthStandard::weightBands(33, sex));
            EXPECT_FALSE(BabyGrowthStandard::weightBands(36, sex));
        }
    }
}

struct ProgressCase
{
    int monthAge;
    float weight;
    int sex;
    float expected;
};

void PrintTo(const ProgressCase& c, std::ostream* os)
{
    *os << "month age " << c.monthAge << ", " << c.weight << " kg, sex " << c.sex;
}

class WeightProgress : public testing::TestWithParam<ProgressCase> {};

TEST_P(WeightProgress, NamesTheBandWithBoundsIncluded)
{
    EXPECT_EQ(CommonHelp::getBabyWeightProgressWithMonthAge(GetParam().monthAge, GetParam().weight,
                                                             GetParam().sex),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    CommonHelpBaby, WeightProgress,
    testing::Values(
        // boys of 6 months: inner 7.5-9.4, middle 6.7-10.5, outer 6.0-11.7
        ProgressCase{6, 7.5f, 1, 100}, ProgressCase{6, 9.4f, 1, 100}, ProgressCase{6, 7.4f, 1, 75},
        ProgressCase{6, 6.7f, 1, 75}, ProgressCase{6, 10.5f, 1, 75}, ProgressCase{6, 6.0f, 1, 50},
        ProgressCase{6, 11.7f, 1, 50}, ProgressCase{6, 5.9f, 1, 25}, ProgressCase{6, 11.8f, 1, 25},
        ProgressCase{6, 0.05f, 1, 0}, ProgressCase{6, 0.1f, 1, 25},
        // judged on the weight as shown to one decimal
        ProgressCase{6, 9.44f, 1, 100}, ProgressCase{6, 9.46f, 1, 75},
        // girls of 0 months: inner 2.9-3.6, middle 2.5-4.1, outer 2.3-4.7
        ProgressCase{0, 3.6f, 0, 100}, ProgressCase{0, 4.1f, 0, 75}, ProgressCase{0, 4.7f, 0, 50},
        ProgressCase{0, 4.8f, 0, 25}, ProgressCase{0, 3.6f, 2, 100},
        ProgressCase{33, 19.9f, 1, 50},
        // no bands beyond 33 months
        ProgressCase{36, 14.0f, 1, 0}, ProgressCase{13, 10.0f, 1, 0}));

} // namespace
