#include "history/HistoryReportHandOff.h"

#include <gtest/gtest.h>

namespace R = HistoryReportHandOff;

namespace {

QStringList handOffEntry(const QString& bodyfat = "18")
{
    return {"12",   "2015-03-01 08:30:00", "152", "12", "62.5", "21.6", bodyfat, "5", "58", "25", "52", "26", "2",
            "170",  "1985-05-01",          "1",   "0",  "88",   "80",   "95",    "500", "480", "5", "51.2", "18.1", "48.8"};
}

} // namespace

TEST(HistoryReportHandOffTest, GatesByAgeThenBodyFat)
{
    struct Case {
        int age;
        QString bodyfat;
        QString alert;
    };
    const Case cases[] = {
        {3, "18", "宝宝模式无法查看分析报告。"},
        {0, "18", "宝宝模式无法查看分析报告。"},
        {4, "18", "测量用户年龄小于10岁，暂不提供查看分析报告。"},
        {10, "18", "测量用户年龄小于10岁，暂不提供查看分析报告。"},
        {11, "5.0", "无效数据不提供查看分析报告。"},
        {11, "", "无效数据不提供查看分析报告。"},
        {11, "5.1", ""},
        {40, "18", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::refusal(handOffEntry(c.bodyfat), c.age), c.alert) << c.age << " " << c.bodyfat.toStdString();
}

TEST(HistoryReportHandOffTest, ReportInputsFromTheEntry)
{
    const QStringList data = R::reportData(handOffEntry());
    ASSERT_EQ(data.size(), 17);
    EXPECT_EQ(data.at(0), "62.5");
    EXPECT_EQ(data.at(3), "52");  // skeletal muscle before visceral fat
    EXPECT_EQ(data.at(4), "5");
    EXPECT_EQ(data.at(5), "1520kcal");
    EXPECT_EQ(data.at(7), "2.6kg");
    EXPECT_EQ(data.at(9), "12");
    EXPECT_EQ(data.at(16), "48.8");

    const QStringList info = R::reportUserInfo(handOffEntry(), QVariantMap{{"avatar", "a.png"}}, "Mum", "77");
    EXPECT_EQ(info, (QStringList{"Mum", "a.png", "1", "1985-05-01", "170", "1", "1", "80", "95", "77"}));
    EXPECT_EQ(R::reportScore(handOffEntry()), "88.0");
}
