#include "PlanScreenFixture.h"

#include "platform/foundation/Reachability.h"
#include "plans/FitnessMethodChooseDataViewController.h"
#include "plans/FitnessMethodChooseMeasurementDataCellTableViewCell.h"

#include <QLabel>

namespace {

QVariantMap fullRecord(int dataId, const char* when)
{
    QVariantMap record{{"data_id", dataId}, {"user_id", "77"},       {"local_updated_at", when}, {"weight", "60.50"},
                       {"bmi", "22.1"},      {"bodyfat", "21.36"},   {"muscle", "40.2"},         {"visfat", "6"},
                       {"bmr", "150.3"},     {"water", "55.0"},      {"bone", "25"},             {"bodyage", "30"},
                       {"subfat", "18.0"},   {"scale_type", "KM86S"}, {"resistance", "480"},     {"second_resistance", "0"},
                       {"body_shape", "3"},  {"fat_free_weight", "47.6"}, {"protein", "17.2"},  {"sinew", "44.0"},
                       {"gender", "1"},      {"birthday", "1990-05-01"}, {"height", "172"},      {"waistline", "80"},
                       {"hip", "95"},        {"score", "86.26"}};
    return record;
}

QVariantMap dayReply()
{
    return {{"current_weight", "69.8"},
            {"details_list", QVariantList{QVariantMap{{"measurement", QVariantMap{}}}}},
            {"foods", QVariantList{}},
            {"weight", QVariantList{QVariantMap{{"weight", "69.8"}}}},
            {"food_sport_record_id", 31}};
}

class PlanChooserScreenTest : public PlanScreenFixture
{
protected:
    void TearDown() override
    {
        Reachability::shared()->setForced(true);
        PlanScreenFixture::TearDown();
    }

    FitnessMethodChooseDataViewController* openChooser(int type, const QString& day = QStringLiteral("2026-12-14"),
                                                       int height = 568)
    {
        chooser = open<FitnessMethodChooseDataViewController>(
            QStringLiteral("FitnessMethodChooseDataViewController"),
            {{"measurementDataArray", QVariantList{fullRecord(41, "2015-06-01 08:30:12"), fullRecord(42, "2015-06-02 19:05:00")}},
             {"fromControllerType", type},
             {"uploadDataStr", day}},
            height);
        return chooser;
    }
    FitnessMethodChooseMeasurementDataCellTableViewCell* row(int index) const
    {
        return qobject_cast<FitnessMethodChooseMeasurementDataCellTableViewCell*>(chooser->tableView()->cellForRow({0, index}));
    }
    bool confirm() { return TestUi::tap(TestUi::findWidget(chooser, "confirmButton")); }
    void scriptDay()
    {
        server.on("PUT", planPath("details_create.json"), ScriptedReply::envelope(20000, QVariantMap{{"position_of_day", 9}}));
        server.on("GET", planPath("plan_start.json"), ScriptedReply::envelope(20000, dayReply()));
    }

    QPointer<FitnessMethodChooseDataViewController> chooser;
};

TEST_F(PlanChooserScreenTest, RowsShowTheMeasurementsAndOneMark)
{
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        openChooser(2, QStringLiteral("2026-12-14"), height);
        EXPECT_EQ(chooser->title(), QStringLiteral("选择数据"));
        ASSERT_TRUE(row(0));
        EXPECT_EQ(row(0)->dateLabel()->text(), QStringLiteral("06月01日"));
        EXPECT_EQ(row(0)->timeLabel()->text(), QStringLiteral("08:30:12"));
        EXPECT_EQ(row(0)->weightLabel()->text(), QStringLiteral("60.5kg"));
        EXPECT_EQ(row(0)->fatRateLabel()->text(), QStringLiteral("21.4%"));
        ASSERT_TRUE(TestUi::tap(row(1)));
        ASSERT_TRUE(TestUi::tap(row(0)));
        EXPECT_TRUE(row(0)->selectSignImageView()->property("chosen").toBool());
        EXPECT_FALSE(row(1)->selectSignImageView()->property("chosen").toBool());
        // The mark shows the choice; the row's own highlight fades.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !row(0)->isSelected() && !row(0)->isHighlighted(); }));
        TestUi::saveScreenshot(window.get(), height == 568 ? "plan_chooser" : "plan_chooser_480");
    }
}

TEST_F(PlanChooserScreenTest, TheReportButtonOpensThatRowsReportWithoutChoosingIt)
{
    QStringList data, user;
    QString score;
    Destinations::measurementReport.install([&](const QStringList& d, const QStringList& u, const QString& s) {
        data = d;
        user = u;
        score = s;
        return DestinationPlaceholder::titled(QStringLiteral("分析报告"));
    });
    openChooser(2);
    ASSERT_TRUE(TestUi::tap(row(1)->analysisReportButton()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack().size() == 3; }));
    ASSERT_EQ(data.size(), 17);
    EXPECT_EQ(data.at(5), QStringLiteral("1503"));
    EXPECT_EQ(data.at(7), QStringLiteral("2.5"));
    EXPECT_EQ(data.at(0), QStringLiteral("60.50"));
    ASSERT_EQ(user.size(), 10);
    EXPECT_EQ(user.at(2), QStringLiteral("1"));
    EXPECT_EQ(user.at(3), QStringLiteral("1990-05-01"));
    EXPECT_EQ(user.at(9), QStringLiteral("77"));
    EXPECT_EQ(score, QStringLiteral("86.3"));
    navigation->popViewController(false);
    EXPECT_TRUE(waitForTop(QStringLiteral("FitnessMethodChooseDataViewController")));
    EXPECT_FALSE(row(1)->selectSignImageView()->property("chosen").toBool());

    // A measurement without the values a report needs is refused.
    QVariantMap partial = fullRecord(43, "2015-06-03 07:00:00");
    partial.remove("sinew");
    chooser->setMeasurementDataArray({partial});
    chooser->tableView()->reloadData();
    ASSERT_TRUE(TestUi::tap(row(0)->analysisReportButton()));
    EXPECT_EQ(TestUi::alertMessage(), QStringLiteral("该条数据不完整，无法查看分析报告！"));
    EXPECT_EQ(stack().size(), 2);
}

TEST_F(PlanChooserScreenTest, NothingChosenNothingSent)
{
    openChooser(2);
    ASSERT_TRUE(confirm());
    EXPECT_EQ(TestUi::alertMessage(), QStringLiteral("请先选择一条数据"));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(PlanChooserScreenTest, TodaysDayUploadsOnceThenOnlyLoadsTheEditor)
{
    scriptDay();
    server.on("PUT", planPath("details_create.json"), ScriptedReply::envelope(20000, QVariantMap{{"position_of_day", 9}}).after(150));
    openChooser(1);
    ASSERT_TRUE(TestUi::tap(row(1)));
    ASSERT_TRUE(confirm());
    // A second tap while the upload runs sends nothing more.
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(waitForTop(QStringLiteral("EditFitnessMethodViewController")));
    EXPECT_EQ(requestsTo(planPath("details_create.json")), 1);
    const RecordedRequest upload = server.requests().first();
    EXPECT_EQ(upload.field("user_id"), QStringLiteral("77"));
    EXPECT_EQ(upload.field("measurement_id"), QStringLiteral("42"));
    EXPECT_EQ(upload.field("created_date"), QStringLiteral("2026-12-14"));
    const RecordedRequest day = server.lastRequest();
    EXPECT_EQ(day.field("created_date"), QStringLiteral("2026-12-14"));
    EXPECT_EQ(day.field("current_date"), QStringLiteral("2026-12-14"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("kDietAndSportsCurrentDayWeight")), QStringLiteral("69.800003"));
    EXPECT_EQ(topScreen()->property("fromControllerType").toInt(), 1);
    EXPECT_EQ(topScreen()->property("daysValueID").toString(), QStringLiteral("31"));

    navigation->popViewController(false);
    ASSERT_TRUE(waitForTop(QStringLiteral("FitnessMethodChooseDataViewController")));
    ASSERT_TRUE(TestUi::tap(row(0)));
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(waitForTop(QStringLiteral("EditFitnessMethodViewController")));
    EXPECT_EQ(requestsTo(planPath("details_create.json")), 1);
    EXPECT_EQ(requestsTo(planPath("plan_start.json")), 2);
}

TEST_F(PlanChooserScreenTest, TomorrowOpensTheDayViewAndStoresNoWeight)
{
    scriptDay();
    openChooser(2, QStringLiteral("2026-12-15"));
    ASSERT_TRUE(TestUi::tap(row(0)));
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(waitForTop(QStringLiteral("ShowDataFitnessMethodViewController")));
    EXPECT_EQ(topScreen()->property("dateStr").toString(), QStringLiteral("2026-12-15"));
    EXPECT_EQ(topScreen()->property("fromControllerType").toInt(), 2);
    EXPECT_TRUE(UserDefaults::standard().stringForKey(QStringLiteral("kDietAndSportsCurrentDayWeight")).isEmpty());
}

TEST_F(PlanChooserScreenTest, AFailedUploadIsSentAgain)
{
    server.on("PUT", planPath("details_create.json"), ScriptedReply::envelope(40002, QVariant(), QStringLiteral("请求有误")));
    openChooser(2);
    ASSERT_TRUE(TestUi::tap(row(0)));
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(waitForAlert(QStringLiteral("请求有误")));
    TestUi::dismissAlerts();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !chooser->isRequestInFlight(); }));
    scriptDay();
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(waitForTop(QStringLiteral("EditFitnessMethodViewController")));
    EXPECT_EQ(requestsTo(planPath("details_create.json")), 2);
}

TEST_F(PlanChooserScreenTest, FromAPushTheUploadReturnsToTheRootAndClearsTheMark)
{
    scriptDay();
    AppContext::setIsFrom21PushMessage(true);
    openChooser(4);
    ASSERT_TRUE(TestUi::tap(row(0)));
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack().size() == 1; }));
    EXPECT_FALSE(AppContext::isFrom21PushMessage());
    EXPECT_EQ(requestsTo(planPath("plan_start.json")), 0);

    // Back from such a chooser too.
    AppContext::setIsFrom21PushMessage(true);
    openChooser(4);
    ASSERT_TRUE(tapBack());
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack().size() == 1; }));
    EXPECT_FALSE(AppContext::isFrom21PushMessage());
}

TEST_F(PlanChooserScreenTest, OfflineNothingIsSent)
{
    Reachability::shared()->setForced(false);
    openChooser(2);
    ASSERT_TRUE(TestUi::tap(row(0)));
    ASSERT_TRUE(confirm());
    EXPECT_EQ(TestUi::alertMessage(), QStringLiteral("请保持网络畅通！"));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(chooser->isRequestInFlight());
}

} // namespace
