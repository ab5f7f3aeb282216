#include "diet/rules/RecordPickerState.h"
#include "diet/rules/RecordSaveRequest.h"

#include <gtest/gtest.h>

namespace {

using Wheel = RecordPickerState::Wheel;
constexpr auto saveKcal = EnergyUnit::Kilocalories;

QVariantMap saveApple()
{
    return {{"food_id", "7"}, {"food_type", "0"}, {"per_calorie", "52"}, {"per_intake", "100"},
            {"unit_type", QVariantList{QVariantMap{{"name", "个"}, {"per_intake", "200"}}}}};
}

QVariantMap saveRunning()
{
    return {{"sport_id", "3"}, {"per_calorie", "300"}, {"per_duration", "60"}};
}

RecordSaveRequest::Decision saveDecision(RecordPickerState& state, const QVariantMap& record, int fromType, int type,
                                   bool busy = false)
{
    return RecordSaveRequest::decide(state, record, fromType, type, 60.f, 88, busy);
}

TEST(RecordSaveRequestTest, RefusalsComeInTheOrderTheUserMeetsThem)
{
    RecordPickerState food(saveApple(), 1, 2);
    EXPECT_EQ(saveDecision(food, saveApple(), 2, 1).refusal, "您还未更改数值，请更改后在保存");
    EXPECT_EQ(saveDecision(food, saveApple(), 2, 1, true).refusal, "") << "busy: silent";
    food.openMealPanel();
    EXPECT_EQ(saveDecision(food, saveApple(), 2, 1, true).refusal, "请确定份量！") << "an open panel is named first";
    food.openAmountPanel();
    EXPECT_EQ(saveDecision(food, saveApple(), 2, 1).refusal, "请确定份量！");

    RecordPickerState sport(saveRunning(), 7, 2);
    sport.openAmountPanel();
    EXPECT_EQ(saveDecision(sport, saveRunning(), 2, 7).refusal, "请确定时长！");
    sport.openMealPanel();
    EXPECT_EQ(saveDecision(sport, saveRunning(), 2, 7).refusal, "请确定份量！");
    sport.confirm(saveKcal, 60);
    EXPECT_EQ(saveDecision(sport, saveRunning(), 2, 7).refusal, "您还未更改数值，请更改后在保存");
    sport.openAmountPanel();
    sport.confirm(saveKcal, 60);
    EXPECT_TRUE(saveDecision(sport, saveRunning(), 2, 7).request.has_value());
    const auto other = saveDecision(sport, saveRunning(), 0, 7);
    EXPECT_FALSE(other.request.has_value());
    EXPECT_EQ(other.refusal, "") << "an opener other than a day or the library saves nothing";
}

TEST(RecordSaveRequestTest, AnItemWithoutReferenceIsNeverSent)
{
    const QVariantMap broken{{"food_id", "7"}, {"per_calorie", "52"}};
    RecordPickerState state(broken, 1, 2);
    state.openAmountPanel();
    state.confirm(saveKcal, 0);
    const auto decision = saveDecision(state, broken, 2, 1);
    EXPECT_FALSE(decision.request.has_value());
    EXPECT_EQ(decision.refusal, RecordSaveRequest::noEnergyText(false));
}

TEST(RecordSaveRequestTest, ParametersPerRequest)
{
    struct Case {
        const char* what;
        QVariantMap record;
        int fromType;
        int type;
        std::function<void(RecordPickerState&)> choose;
        RecordSaveRequest::Kind kind;
        QVariantMap parameters;
    };
    QVariantMap entry = saveApple();
    entry.insert("data_id", "41");
    QVariantMap sportEntry = saveRunning();
    sportEntry.insert("data_id", "42.0");
    const Case cases[] = {
        {"100 g confirmed at once", saveApple(), 2, 3,
         [](RecordPickerState& s) { s.openAmountPanel(); s.confirm(saveKcal, 60); }, RecordSaveRequest::Kind::AddFood,
         {{"food_type", "0"}, {"food_id", "7"}, {"code", "lunch"}, {"calorie", "52"}, {"intake_value", "100"},
          {"demo", ""}, {"food_sport_record_id", "88"}}},
        {"a unit of 200 g twice, then another meal", saveApple(), 2, 1,
         [](RecordPickerState& s) {
             s.openAmountPanel();
             s.select(Wheel::Main, 1, 1, saveKcal, 60);
             s.select(Wheel::Main, 1, 0, saveKcal, 60);
             s.confirm(saveKcal, 60);
             s.openMealPanel();
             s.select(Wheel::Main, 5, 0, saveKcal, 60);
             s.confirm(saveKcal, 60);
         },
         RecordSaveRequest::Kind::AddFood,
         {{"food_type", "0"}, {"food_id", "7"}, {"code", "supper"}, {"calorie", "208"}, {"intake_value", "400"},
          {"demo", "2个"}, {"food_sport_record_id", "88"}}},
        {"a sport at 0:00", saveRunning(), 2, 8, [](RecordPickerState& s) { s.openAmountPanel(); s.confirm(saveKcal, 60); },
         RecordSaveRequest::Kind::AddSport,
         {{"sport_id", "3"}, {"code", "anaerobic"}, {"calorie", "0"}, {"duration_value", "0"},
          {"food_sport_record_id", "88"}}},
        {"a food entry changed", entry, 1, 2,
         [](RecordPickerState& s) { s.openAmountPanel(); s.select(Wheel::Main, 149, 0, saveKcal, 60); s.confirm(saveKcal, 60); },
         RecordSaveRequest::Kind::UpdateFood,
         {{"data_id", "41"}, {"calorie", "78"}, {"intake_value", "150"}, {"demo", ""}}},
        {"a sport entry changed", sportEntry, 1, 7,
         [](RecordPickerState& s) { s.openAmountPanel(); s.select(Wheel::Minutes, 30, 0, saveKcal, 60); s.confirm(saveKcal, 60); },
         RecordSaveRequest::Kind::UpdateSport, {{"data_id", "42"}, {"calorie", "150"}, {"duration_value", "30"}}},
    };
    for (const Case& c : cases) {
        RecordPickerState state(c.record, c.type, c.fromType);
        c.choose(state);
        const auto decision = saveDecision(state, c.record, c.fromType, c.type);
        ASSERT_TRUE(decision.request.has_value()) << c.what << ": " << qPrintable(decision.refusal);
        EXPECT_EQ(decision.request->kind(), c.kind) << c.what;
        EXPECT_EQ(decision.request->parameters(), c.parameters) << c.what;
    }
}

TEST(RecordSaveRequestTest, TheRecordCarriesWhatWasSent)
{
    RecordPickerState state(saveApple(), 1, 2);
    state.openAmountPanel();
    state.select(Wheel::Main, 1, 1, saveKcal, 60);
    state.select(Wheel::Main, 1, 0, saveKcal, 60);
    state.confirm(saveKcal, 60);
    const auto request = *saveDecision(state, saveApple(), 2, 1).request;
    QVariantMap record = saveApple();
    request.applyTo(record, QVariantMap{{"data_id", 512}});
    EXPECT_EQ(record.value("data_id"), "512");
    EXPECT_EQ(record.value("calorie"), "208");
    EXPECT_EQ(record.value("intake_value"), "400");
    EXPECT_EQ(record.value("demo"), "2个");
    request.applyTo(record, QVariantMap{});
    EXPECT_EQ(record.value("data_id"), "0") << "a reply without an id";
}

TEST(RecordSaveRequestTest, DeleteAndCollectName)
{
    EXPECT_EQ(RecordSaveRequest::deleteParameters({{"data_id", "17x"}}), (QVariantMap{{"data_id", "17"}}));
    EXPECT_EQ(RecordSaveRequest::collectParameters({{"food_id", 5}}, false),
              (QVariantMap{{"food_id", "5"}, {"food_type", "0"}}));
    EXPECT_EQ(RecordSaveRequest::collectParameters({{"sport_id", "6"}, {"food_id", "1"}}, true),
              (QVariantMap{{"sport_id", "6"}}));
}

} // namespace
