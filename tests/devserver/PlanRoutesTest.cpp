// The owner's 21-day plans: starting, a day's base measurement, the running days, history,
// finishing and quitting, and who may ask.
#include "DevServerFixture.h"

#include "DevServerDatabase.h"

#include <QDate>
#include <QJsonArray>

namespace {

using PlanFields = QList<QPair<QString, QString>>;

class PlanRoutesTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        key = signUp(QStringLiteral("13800000021"));
        userId = userIdOf(post(QStringLiteral("v5/users/session_sign_in.json"), {{"terminal_user_session_key", key}}));
        ASSERT_GT(userId, 0);
        const QJsonObject entry{{"id", "1"}, {"user_id", QString::number(userId)}, {"weight", "70.4"}, {"bodyfat", "25.2"},
                                {"local_updated_at", "2026-12-01 08:00:00"}, {"uuid", "plan-uuid-1"}};
        const ApiReply uploaded = post(QStringLiteral("v5/measurements/synchronize.json"),
                                       mine({{"json", QString::fromUtf8(QJsonDocument(QJsonObject{{"measurements", QJsonArray{entry}}}).toJson())}}));
        measurementId = data(uploaded).value("measurements").toList().value(0).toMap().value("measurement").toMap().value("data_id").toString();
        ASSERT_FALSE(measurementId.isEmpty());
    }

    PlanFields mine(PlanFields fields = {}) const
    {
        fields.append({"terminal_user_session_key", key});
        if (std::none_of(fields.cbegin(), fields.cend(), [](const auto& field) { return field.first == "user_id"; }))
            fields.append({"user_id", QString::number(userId)});
        return fields;
    }
    ApiReply startPlan(const QString& planId = QStringLiteral("1"))
    {
        return put(QStringLiteral("v5/twentyone_plans/user_plan_create.json"),
                   mine({{"plan_id", planId}, {"profession_id", "2"}, {"measurement_id", measurementId}}));
    }
    // Moves the running plan's day 1 back by `days`.
    void agePlan(int days)
    {
        DevServerDatabase database(folder.path());
        QString error;
        ASSERT_TRUE(database.open(&error)) << error.toStdString();
        ASSERT_TRUE(database.execute(QStringLiteral("UPDATE plans SET start_date = ? WHERE state = 0"),
                                     {QDate::currentDate().addDays(1 - days).toString("yyyy-MM-dd")}));
    }

    QString key;
    qint64 userId = 0;
    QString measurementId;
};

TEST_F(PlanRoutesTest, APlanStartsTomorrowFromItsMeasurementAndItsDaysComeFromTheChosenOnes)
{
    const ApiReply started = startPlan();
    ASSERT_EQ(started.code(), ApiReply::Success) << started.body().toStdString();
    const QString tomorrow = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
    EXPECT_EQ(data(started).value("user_plan").toMap().value("start_date").toString(), tomorrow);
    EXPECT_EQ(startPlan().code(), ApiReply::Forbidden) << "one running plan at a time";

    const QVariantMap entry = data(get(QStringLiteral("v5/twentyone_plans/user_plan_start.json"), mine()));
    EXPECT_EQ(entry.value("plan_start_date").toString(), tomorrow);
    EXPECT_EQ(entry.value("plan").toString(), QStringLiteral("减脂塑形"));
    EXPECT_EQ(entry.value("intent_weight").toString(), QStringLiteral("2.0"));

    // Day 1 starts from the measurement the plan was started with; day 2 from the one chosen for it.
    const PlanFields dayOne{{"created_date", tomorrow}, {"current_date", tomorrow}};
    const QVariantMap first = data(get(QStringLiteral("v5/twentyone_plans/plan_start.json"), mine(dayOne)));
    EXPECT_EQ(first.value("plan_start").toMap().value("measurement_flag").toInt(), 1);
    EXPECT_EQ(first.value("current_weight").toString(), QStringLiteral("70.4"));
    const QString dayAfter = QDate::currentDate().addDays(2).toString("yyyy-MM-dd");
    const PlanFields day{{"created_date", dayAfter}, {"current_date", dayAfter}};
    EXPECT_EQ(data(get(QStringLiteral("v5/twentyone_plans/plan_start.json"), mine(day))).value("plan_start").toMap().value("measurement_flag").toInt(), 0);
    ASSERT_EQ(put(QStringLiteral("v5/twentyone_plans/details_create.json"),
                  mine({{"measurement_id", measurementId}, {"created_date", dayAfter}})).code(), ApiReply::Success);
    const QVariantMap loaded = data(get(QStringLiteral("v5/twentyone_plans/plan_start.json"), mine(day)));
    EXPECT_EQ(loaded.value("plan_start").toMap().value("measurement_flag").toInt(), 1);
    EXPECT_EQ(loaded.value("details_list").toList().size(), 9);
    EXPECT_EQ(loaded.value("foods").toList().size(), 8);
    EXPECT_EQ(loaded.value("current_weight").toString(), QStringLiteral("70.4"));

    const QVariantList steps = data(get(QStringLiteral("v5/twentyone_plans/details_step.json"), mine())).value("details_step").toList();
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps.at(0).toMap().value("position_of_day").toInt(), 1);
    EXPECT_EQ(steps.at(0).toMap().value("bodyfat").toString(), QStringLiteral("25.2"));
    EXPECT_EQ(steps.at(1).toMap().value("position_of_day").toInt(), 2);

    // Day 0 and day 22 are no days of the plan.
    for (int offset : {0, 22}) {
        const QString outside = QDate::currentDate().addDays(offset).toString("yyyy-MM-dd");
        EXPECT_EQ(put(QStringLiteral("v5/twentyone_plans/details_create.json"),
                      mine({{"measurement_id", measurementId}, {"created_date", outside}})).code(),
                  ApiReply::MalformedRequest) << offset;
    }
}

TEST_F(PlanRoutesTest, OnlyAnEndedPlanFinishesAndThenJoinsTheHistory)
{
    ASSERT_EQ(startPlan().code(), ApiReply::Success);
    EXPECT_EQ(data(get(QStringLiteral("v5/twentyone_plans/user_plan_list.json"), mine())).value("num").toInt(), 0);
    agePlan(21);  // today is day 21: the plan still runs
    EXPECT_EQ(data(put(QStringLiteral("v5/twentyone_plans/user_plan_finish.json"), mine())).value("finish_flag").toInt(), 0);
    agePlan(22);
    EXPECT_EQ(data(put(QStringLiteral("v5/twentyone_plans/user_plan_finish.json"), mine())).value("finish_flag").toInt(), 1);
    EXPECT_EQ(data(put(QStringLiteral("v5/twentyone_plans/user_plan_finish.json"), mine())).value("finish_flag").toInt(), 0);

    const QVariantMap history = data(get(QStringLiteral("v5/twentyone_plans/user_plan_list.json"), mine()));
    EXPECT_EQ(history.value("num").toInt(), 1);
    EXPECT_EQ(history.value("plan_list").toList().value(0).toMap().value("profession").toString(), QStringLiteral("上班族"));
    EXPECT_TRUE(data(get(QStringLiteral("v5/twentyone_plans/user_plan_start.json"), mine())).value("plan_start_date").toString().isEmpty());
    EXPECT_EQ(startPlan().code(), ApiReply::Success) << "a new plan may start";
}

TEST_F(PlanRoutesTest, QuittingEndsTheRunningPlanOnce)
{
    EXPECT_EQ(data(put(QStringLiteral("v5/twentyone_plans/user_plan_cancel.json"), mine())).value("cancel_flag").toInt(), 0);
    ASSERT_EQ(startPlan().code(), ApiReply::Success);
    EXPECT_EQ(data(put(QStringLiteral("v5/twentyone_plans/user_plan_cancel.json"), mine())).value("cancel_flag").toInt(), 1);
    EXPECT_EQ(data(put(QStringLiteral("v5/twentyone_plans/user_plan_cancel.json"), mine())).value("cancel_flag").toInt(), 0);
    EXPECT_EQ(data(get(QStringLiteral("v5/twentyone_plans/user_plan_list.json"), mine())).value("num").toInt(), 0);
    EXPECT_TRUE(data(get(QStringLiteral("v5/twentyone_plans/details_step.json"), mine())).value("details_step").toList().isEmpty());
}

TEST_F(PlanRoutesTest, TheShortcutLeadsWhereThePlanStands)
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    auto flag = [&] {
        return data(get(QStringLiteral("v5/twentyone_plans/quickly_button.json"), mine({{"created_date", today}})))
            .value("quickly_flag").toInt();
    };
    EXPECT_EQ(flag(), 0) << "no plan: the start page";
    ASSERT_EQ(startPlan().code(), ApiReply::Success);
    EXPECT_EQ(flag(), 2) << "day 1 is tomorrow";
    agePlan(3);
    EXPECT_EQ(flag(), 4) << "today's base measurement is wanted";
    ASSERT_EQ(put(QStringLiteral("v5/twentyone_plans/details_create.json"),
                  mine({{"measurement_id", measurementId}, {"created_date", today}})).code(), ApiReply::Success);
    EXPECT_EQ(flag(), 3) << "today's day editor";
    agePlan(22);
    const QVariantMap over = data(get(QStringLiteral("v5/twentyone_plans/quickly_button.json"), mine({{"created_date", today}})));
    EXPECT_EQ(over.value("quickly_flag").toInt(), 1);
    EXPECT_EQ(over.value("details_step").toList().size(), 2) << "day 1 from the start and day 3";
}

TEST_F(PlanRoutesTest, PlansAreTheOwnersAloneAndBadInputIsRefused)
{
    ASSERT_EQ(startPlan().code(), ApiReply::Success);
    const QString otherKey = signUp(QStringLiteral("13800000022"));
    const PlanFields others{{"terminal_user_session_key", otherKey}, {"user_id", QString::number(userId)}};
    for (const char* path : {"details_step.json", "user_plan_list.json", "plan_start.json"})
        EXPECT_EQ(get(QStringLiteral("v5/twentyone_plans/") + QLatin1String(path), others + PlanFields{{"created_date", "2026-12-01"}}).code(),
                  ApiReply::Forbidden) << path;
    EXPECT_EQ(put(QStringLiteral("v5/twentyone_plans/user_plan_cancel.json"), others).code(), ApiReply::Forbidden);
    EXPECT_EQ(get(QStringLiteral("v5/twentyone_plans/details_step.json"), {{"user_id", QString::number(userId)}}).code(),
              ApiReply::NotSignedIn);
    EXPECT_EQ(get(QStringLiteral("v5/twentyone_plans/plan_start.json"), mine({{"created_date", "12/01/2026"}})).code(),
              ApiReply::MalformedRequest);
    EXPECT_EQ(get(QStringLiteral("v5/twentyone_plans/plan_start.json"), mine()).code(), ApiReply::MissingField);
    EXPECT_EQ(put(QStringLiteral("v5/twentyone_plans/user_plan_cancel.json"), mine()).code(), ApiReply::Success);
    EXPECT_EQ(put(QStringLiteral("v5/twentyone_plans/user_plan_create.json"),
                  mine({{"plan_id", "9"}, {"profession_id", "2"}, {"measurement_id", measurementId}})).code(),
              ApiReply::MalformedRequest);
    EXPECT_EQ(put(QStringLiteral("v5/twentyone_plans/user_plan_create.json"),
                  mine({{"plan_id", "1"}, {"profession_id", "2"}, {"measurement_id", "999999"}})).code(),
              ApiReply::Forbidden) << "a measurement of nobody's";
}

TEST_F(PlanRoutesTest, TheStartOffersPlansAndProfessionsAndADayHoldsItsDiary)
{
    const QVariantMap offer = data(get(QStringLiteral("v5/twentyone_plans/user_plan_start.json"), mine()));
    const QVariantList plans = offer.value("plan").toList();
    ASSERT_EQ(plans.size(), 3);
    EXPECT_EQ(plans.at(0).toMap().value("id").toInt(), 1);
    EXPECT_FALSE(plans.at(0).toMap().value("intent").toString().isEmpty());
    const QVariantList professions = offer.value("profession").toList();
    ASSERT_EQ(professions.size(), 4);
    EXPECT_EQ(professions.at(1).toMap().value("name").toString(), QStringLiteral("上班族"));
    EXPECT_FALSE(professions.at(1).toMap().value("description").toString().isEmpty());
    // The shortcut offers the same choices while no plan runs.
    const QVariantMap shortcut = data(get(QStringLiteral("v5/twentyone_plans/quickly_button.json"),
                                          mine({{"created_date", QDate::currentDate().toString("yyyy-MM-dd")}})));
    EXPECT_EQ(shortcut.value("plan").toList(), plans);

    ASSERT_EQ(startPlan().code(), ApiReply::Success);
    const QString tomorrow = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
    const QVariantMap diary = data(put(QStringLiteral("v5/foods_and_sports/day_start.json"), mine({{"current_date", tomorrow}})));
    const QString recordId = diary.value("food_sport_record_id").toString();
    ASSERT_EQ(put(QStringLiteral("v5/foods_and_sports/add_food.json"),
                  mine({{"food_id", "0"}, {"code", "lunch"}, {"name", "面条"}, {"calorie", "450"}, {"food_sport_record_id", recordId}}))
                  .code(),
              ApiReply::Success);
    const QVariantMap day = data(get(QStringLiteral("v5/twentyone_plans/plan_start.json"),
                                     mine({{"created_date", tomorrow}, {"current_date", tomorrow}})));
    EXPECT_EQ(day.value("food_sport_record_id").toString(), recordId);
    const QVariantList lunch = day.value("foods").toList().value(2).toList();
    ASSERT_EQ(lunch.size(), 1);
    EXPECT_EQ(lunch.at(0).toMap().value("calorie").toString(), QStringLiteral("450"));
    // What each main meal allows, as the day editor weighs it.
    const QVariantList items = day.value("details_list").toList();
    EXPECT_EQ(items.value(3).toMap().value("lunch").toMap().value("expect_intake_value").toInt(), 600);
}

} // namespace

TEST_F(PlanRoutesTest, APlanDayIsCreditedWithWhatTheOwnersDiaryRecordedThatDay)
{
    ASSERT_EQ(startPlan().code(), ApiReply::Success);
    agePlan(3);  // today is day 3
    const QDate dayOne = QDate::currentDate().addDays(-2);
    for (int position : {1, 2})
        ASSERT_EQ(put(QStringLiteral("v5/twentyone_plans/details_create.json"),
                      mine({{"measurement_id", measurementId}, {"created_date", dayOne.addDays(position - 1).toString("yyyy-MM-dd")}}))
                      .code(),
                  ApiReply::Success);
    // Day 2's diary: two meals, a run; and an entry of another day that must not count.
    auto record = [&](const QDate& day) {
        return data(put(QStringLiteral("v5/foods_and_sports/day_start.json"), mine({{"current_date", day.toString("yyyy-MM-dd")}})))
            .value("food_sport_record_id").toString();
    };
    const QString dayTwo = record(dayOne.addDays(1));
    struct Entry { const char* path; const char* idKey; const char* code; const char* calorie; QString recordId; };
    const Entry entries[] = {
        {"add_food.json", "food_id", "breakfast", "800", dayTwo},
        {"add_food.json", "food_id", "dinner", "1700", dayTwo},
        {"add_sport.json", "sport_id", "aerobic", "320", dayTwo},
        {"add_food.json", "food_id", "lunch", "999", record(dayOne.addDays(2))},
    };
    for (const Entry& entry : entries) {
        PlanFields fields{{entry.idKey, "0"}, {"code", entry.code}, {"name", "记录"}, {"calorie", entry.calorie},
                          {"food_sport_record_id", entry.recordId}};
        if (QLatin1String(entry.path) == QLatin1String("add_sport.json"))
            fields.append(qMakePair(QStringLiteral("duration_value"), QStringLiteral("30")));
        ASSERT_EQ(put(QStringLiteral("v5/foods_and_sports/") + QLatin1String(entry.path), mine(fields)).code(), ApiReply::Success)
            << entry.code;
    }

    const QVariantList steps = data(get(QStringLiteral("v5/twentyone_plans/details_step.json"), mine())).value("details_step").toList();
    ASSERT_EQ(steps.size(), 2);
    struct Expected { int position; int intake; int consume; };
    for (const Expected& expected : {Expected{1, 0, 0}, Expected{2, 2500, 320}}) {
        const QVariantMap step = steps.at(expected.position - 1).toMap();
        EXPECT_EQ(step.value("position_of_day").toInt(), expected.position);
        EXPECT_EQ(step.value("actual_intake_value").toInt(), expected.intake) << expected.position;
        EXPECT_EQ(step.value("actual_consume_value").toInt(), expected.consume) << expected.position;
    }
    // The diary's own day reads the same totals.
    const QVariantMap diaryDay = data(put(QStringLiteral("v5/foods_and_sports/day_start.json"),
                                          mine({{"current_date", dayOne.addDays(1).toString("yyyy-MM-dd")}})));
    EXPECT_EQ(diaryDay.value("total_intake_calorie").toInt(), 2500);
    EXPECT_EQ(diaryDay.value("total_consume_calorie").toInt(), 320);
}

TEST_F(PlanRoutesTest, APlanReminderOpensTheMealWheelOnceTodaysMeasurementIsChosen)
{
    const QString path = QStringLiteral("v5/twentyone_plans/get_current_user_plan_datas.json");
    EXPECT_EQ(put(path, mine()).code(), ApiReply::Forbidden) << "no plan runs";
    ASSERT_EQ(startPlan().code(), ApiReply::Success);
    const QVariantMap beforeDayOne = data(put(path, mine()));
    EXPECT_EQ(beforeDayOne.value("page_type").toString(), QStringLiteral("measurement"));
    agePlan(2);
    const QVariantMap unchosen = data(put(path, mine()));
    EXPECT_EQ(unchosen.value("page_type").toString(), QStringLiteral("measurement"));
    ASSERT_EQ(unchosen.value("measurement_ary").toList().size(), 1);
    EXPECT_EQ(unchosen.value("measurement_ary").toList().at(0).toMap().value("data_id").toString(), measurementId);

    ASSERT_EQ(put(QStringLiteral("v5/twentyone_plans/details_create.json"),
                  mine({{"measurement_id", measurementId}, {"created_date", QDate::currentDate().toString("yyyy-MM-dd")}}))
                  .code(),
              ApiReply::Success);
    const QVariantMap wheel = data(put(path, mine()));
    EXPECT_EQ(wheel.value("page_type").toString(), QStringLiteral("wheel"));
    EXPECT_EQ(wheel.value("details_list").toList().size(), 9);
    EXPECT_EQ(wheel.value("weight").toList().value(0).toMap().value("weight").toString(), QStringLiteral("70.4"));

    const QString otherKey = signUp(QStringLiteral("13800000023"));
    EXPECT_EQ(put(path, {{"terminal_user_session_key", otherKey}, {"user_id", QString::number(userId)}}).code(),
              ApiReply::Forbidden);
}
