// The score tap's checks and the report inputs it opens with.
#include "measure/ReportHandOff.h"
#include "ui/Localizable.h"

#include <gtest/gtest.h>

namespace {

QVariantMap record(const char* bodyfat)
{
    return {{"weight", "60.5"}, {"bmi", "21.3"}, {"bodyfat", bodyfat}, {"muscle", "45.1"}, {"visfat", "6"},
            {"bmr", "150"}, {"water", "55.2"}, {"bone", "25"}, {"bodyage", "28"}, {"subfat", "15.2"},
            {"scale_type", "3"}, {"resistance", "512"}, {"second_resistance", "498"}, {"body_shape", "5"},
            {"fat_free_weight", "48.2"}, {"protein", "17.1"}, {"sinew", "44.0"}, {"score", "85.7"},
            {"height", "168"}, {"gender", "0"}, {"birthday", "1990-03-01"}, {"waistline", "70"}, {"hip", "92"}};
}

} // namespace

TEST(ReportHandOffTest, ChecksInOrder)
{
    using R = ReportHandOff::Refusal;
    struct Case { const char* name; bool inFlight, baby; QVariantMap rec; int age; R refusal; const char* key; };
    const Case cases[] = {
        {"shortcut awaiting its reply", true, true, {}, 5, R::Busy, nullptr},
        {"baby before no record", false, true, {}, 1, R::Baby, "AnalysisViewController_babynoreport"},
        {"no record", false, false, {}, 30, R::NoRecord, "AnalysisViewController_nodatanoreport"},
        {"age 10", false, false, record("20"), 10, R::TooYoung, nullptr},
        {"age 11", false, false, record("20"), 11, R::None, nullptr},
        {"body fat 5", false, false, record("5"), 30, R::BodyFatOutOfRange, "AnalysisViewController_errordatanoreport"},
        {"body fat 75", false, false, record("75"), 30, R::BodyFatOutOfRange,
         "AnalysisViewController_errordatanoreport"},
        {"body fat 5.1", false, false, record("5.1"), 30, R::None, nullptr},
        {"body fat 74.9", false, false, record("74.9"), 30, R::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportHandOff::Check check = ReportHandOff::check(c.inFlight, c.baby, c.rec, c.age);
        EXPECT_EQ(check.refusal, c.refusal);
        if (c.key)
            EXPECT_EQ(check.alert, Localizable::text(QString::fromUtf8(c.key)));
    }
    EXPECT_EQ(ReportHandOff::check(false, false, record("20"), 10).alert,
              QStringLiteral("测量用户年龄小于10岁，暂不提供查看分析报告。"));
    EXPECT_NE(Localizable::text("AnalysisViewController_babynoreport"), QStringLiteral("AnalysisViewController_babynoreport"));
}

TEST(ReportHandOffTest, InputsCarryTheMeasurementsBodyValues)
{
    const QVariantMap user{{"nick_name", "小林"}, {"avatar", "http://img/a.png"}, {"gender", "1"},
                           {"birthday", "1991-01-01"}, {"height", "170"}, {"waistline", "80"}, {"hip", "99"},
                           {"serverID", "3001"}};
    const ReportInputs in = ReportHandOff::inputs(user, record("20.4"), false);
    ASSERT_EQ(in.measuredData.size(), 17);
    EXPECT_EQ(in.measuredData.value(ReportInputs::BasalMetabolicRate), QStringLiteral("1500"));
    EXPECT_EQ(in.measuredData.value(ReportInputs::Bone), QStringLiteral("2.5"));
    EXPECT_EQ(in.measuredData.value(ReportInputs::BodyFat), QStringLiteral("20.4"));
    EXPECT_EQ(in.measuredData.value(ReportInputs::Sinew), QStringLiteral("44.0"));
    EXPECT_EQ(in.userInfo, QStringList({"小林", "http://img/a.png", "0", "1990-03-01", "168", "1", "1", "70", "92",
                                        "3001"}));
    EXPECT_EQ(in.score, QStringLiteral("85.7"));

    QVariantMap visitor = user;
    visitor.remove("serverID");
    const ReportInputs asStored = ReportHandOff::inputs(visitor, record("20.4"), true);
    EXPECT_EQ(asStored.userInfo, QStringList({"小林", "http://img/a.png", "1", "1991-01-01", "170", "1", "1", "80", "99",
                                              "-1"}));
}
