#include "reports/rules/ReportInputs.h"
#include "reports/ReportNumberForms.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportInputsTest, NormalisationReadsTheLeadingNumberOfEverySlot)
{
    QStringList values(ReportInputs::ValueCount, QStringLiteral("1"));
    values[ReportInputs::Weight] = QStringLiteral("62.3");
    values[ReportInputs::BasalMetabolicRate] = QStringLiteral("1450kcal");
    values[ReportInputs::Bone] = QStringLiteral("2.4kg");
    values[ReportInputs::BodyAge] = QString();
    values[ReportInputs::SubcutaneousFat] = QStringLiteral("abc");
    values[ReportInputs::ScaleType] = QStringLiteral("-1");
    values[ReportInputs::BodyShape] = QStringLiteral("2");
    const QStringList user{"name", "a.png", "1", "1990-01-01", "175", "1", "1", "80", "95", "-1"};

    const ReportInputs normal = ReportInputs{values, user, QStringLiteral("0")}.normalised();

    EXPECT_EQ(normal.value(ReportInputs::Weight), "62.30");
    EXPECT_EQ(normal.value(ReportInputs::BasalMetabolicRate), "1450.0");
    EXPECT_EQ(normal.value(ReportInputs::Bone), "2.4");
    EXPECT_EQ(normal.value(ReportInputs::BodyAge), "0.0");
    EXPECT_EQ(normal.value(ReportInputs::SubcutaneousFat), "0.0");
    EXPECT_EQ(normal.value(ReportInputs::ScaleType), "-1.0");
    EXPECT_EQ(normal.value(ReportInputs::BodyShape), "2.0");
    EXPECT_EQ(normal.value(ReportInputs::Sinew), "1.0");
    EXPECT_EQ(normal.userInfo, user) << "user fields pass unconverted";
    EXPECT_EQ(normal.score, "0");
    EXPECT_EQ(ReportInputs::arrayToStringArray({QString()}), QStringList{"0.00"});
}

TEST(ReportInputsTest, StoredMeasurementIsConvertedToKilocaloriesAndKilograms)
{
    const QVariantMap stored{{"weight", "65.7"}, {"bmi", 21.4}, {"bodyfat", "18.2"},
                             {"bmr", "145.0"}, {"bone", 24}, {"scale_type", "2"},
                             {"sinew", "50.1"}};

    const QStringList values = ReportInputs::valuesFromMeasurement(stored);

    ASSERT_EQ(values.size(), ReportInputs::ValueCount);
    EXPECT_EQ(values[ReportInputs::BasalMetabolicRate], "1450");
    EXPECT_EQ(values[ReportInputs::Bone], "2.4");
    EXPECT_EQ(values[ReportInputs::Weight], "65.7");
    EXPECT_EQ(values[ReportInputs::BMI], "21.4");
    EXPECT_EQ(values[ReportInputs::ScaleType], "2");
    EXPECT_EQ(values[ReportInputs::Sinew], "50.1");
    EXPECT_EQ(values[ReportInputs::Protein], "") << "a missing field is empty, read later as 0";
}

TEST(ReportInputsTest, UserInfoTakesTheMeasurementsBodyValues)
{
    const QVariantMap measurement{{"gender", "0"}, {"birthday", "1990-03-04"}, {"height", "160"},
                                  {"waistline", "70"}, {"hip", "92"}};

    const QStringList user = ReportInputs::userInfoFromRecord("小红", "head.png", measurement, QString());

    EXPECT_EQ(user, (QStringList{"小红", "head.png", "0", "1990-03-04", "160", "1", "1", "70", "92", "-1"}));
    EXPECT_EQ(ReportInputs::userInfoFromRecord("a", "", measurement, "42").value(ReportInputs::ServerId), "42");
}

struct PaddingCase {
    const char* form;
    QString (*pad)(const QString&);
    const char* text;
    const char* padded;
};

void PrintTo(const PaddingCase& c, std::ostream* os) { *os << c.form << " " << c.text; }

class PaddingFormTest : public ::testing::TestWithParam<PaddingCase>
{
};

TEST_P(PaddingFormTest, BringsNumbersToOneWidth)
{
    EXPECT_EQ(GetParam().pad(QString::fromLatin1(GetParam().text)), QString::fromLatin1(GetParam().padded));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PaddingFormTest,
    ::testing::Values(PaddingCase{"two-digit", ReportNumberForms::twoDigitForm, "9.5", "09.5"},
                      PaddingCase{"two-digit", ReportNumberForms::twoDigitForm, "25.0", "25.0"},
                      PaddingCase{"two-digit", ReportNumberForms::twoDigitForm, "100.0", "100.0"},
                      PaddingCase{"two-digit", ReportNumberForms::twoDigitForm, "inf", "0inf"},
                      PaddingCase{"two-digit", ReportNumberForms::twoDigitForm, "", ""},
                      PaddingCase{"weight", ReportNumberForms::weightForm, "8.50", "008.50"},
                      PaddingCase{"weight", ReportNumberForms::weightForm, "65.70", "065.70"},
                      PaddingCase{"weight", ReportNumberForms::weightForm, "110.00", "110.00"},
                      PaddingCase{"deep weight", ReportNumberForms::deepWeightForm, "9.50", "09.50"},
                      PaddingCase{"deep weight", ReportNumberForms::deepWeightForm, "65.30", "65.30"},
                      PaddingCase{"deep weight", ReportNumberForms::deepWeightForm, "105.20", "105.20"},
                      PaddingCase{"six", ReportNumberForms::sixCharacterForm, "998.5", "0998.5"},
                      PaddingCase{"six", ReportNumberForms::sixCharacterForm, "99.5", "0099.5"},
                      PaddingCase{"six", ReportNumberForms::sixCharacterForm, "9.5", "0009.5"},
                      PaddingCase{"six", ReportNumberForms::sixCharacterForm, "1450.0", "1450.0"}));

TEST(ReportNumberFormsTest, ComparesByValueWhereTextOrderWouldNot)
{
    // Text order puts "105.20" before "60.00" and "-1.0" after nothing numeric; values do not.
    EXPECT_EQ(ReportNumberForms::compareValues("105.20", "60.00"), 1);
    EXPECT_EQ(ReportNumberForms::compareValues("060.00", "60.0"), 0);
    EXPECT_EQ(ReportNumberForms::compareValues("-1.0", "09.0"), -1);
    EXPECT_TRUE(ReportNumberForms::isWithin("18.5", "18.5", "25.0"));
    EXPECT_FALSE(ReportNumberForms::isWithin("25.1", "18.5", "25.0"));
}

} // namespace
