// Arrays of dictionaries go out in the bracket form, entry by entry, keys in ascending order.
#include "EndpointTestFixture.h"

#include "api/QuenvarClientForDietAndSport.h"

TEST_F(EndpointTest, ChosenRecordsGoOutInTheBracketFormRecordByRecord)
{
    const QString path = QStringLiteral("/api/v5/foods_and_sports/add_multiple_food.json");
    server->on("PUT", path, ScriptedReply::envelope(20000, QVariantMap{{QStringLiteral("data_id_ary"), QVariantList{81, 82}}}));
    QVariantMap params{
        {QStringLiteral("food_sport_record_id"), QStringLiteral("8")},
        {QStringLiteral("food_params"),
         QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("粥")}, {QStringLiteral("food_id"), QStringLiteral("0")},
                                  {QStringLiteral("code"), QStringLiteral("breakfast")}, {QStringLiteral("calorie"), QStringLiteral("90")}},
                      QVariantMap{{QStringLiteral("name"), QStringLiteral("A&B=1")}, {QStringLiteral("food_id"), QStringLiteral("0")},
                                  {QStringLiteral("code"), QStringLiteral("supper")}, {QStringLiteral("calorie"), QStringLiteral("35")}}}}};

    ClientCompletionRecorder recorder;
    QuenvarClientForDietAndSport::sharedClient()->dietAndSports_addMutipleFood(params, recorder.block());
    ASSERT_TRUE(recorder.wait());

    const RecordedRequest request = server->lastRequest();
    EXPECT_EQ(request.verb, "PUT");
    EXPECT_EQ(request.contentType(), "application/x-www-form-urlencoded");
    Fields arrayPairs;
    for (const auto& field : request.form) {
        if (field.first.startsWith(QStringLiteral("food_params")))
            arrayPairs.append(field);
    }
    const Fields expected{{QStringLiteral("food_params[][calorie]"), QStringLiteral("90")},
                          {QStringLiteral("food_params[][code]"), QStringLiteral("breakfast")},
                          {QStringLiteral("food_params[][food_id]"), QStringLiteral("0")},
                          {QStringLiteral("food_params[][name]"), QStringLiteral("粥")},
                          {QStringLiteral("food_params[][calorie]"), QStringLiteral("35")},
                          {QStringLiteral("food_params[][code]"), QStringLiteral("supper")},
                          {QStringLiteral("food_params[][food_id]"), QStringLiteral("0")},
                          {QStringLiteral("food_params[][name]"), QStringLiteral("A&B=1")}};
    EXPECT_EQ(arrayPairs, expected);
    // The brackets and a value's own delimiters are escaped on the wire.
    EXPECT_TRUE(request.body.contains("food_params%5B%5D%5Bname%5D=A%26B%3D1"));
    EXPECT_EQ(request.field(QStringLiteral("food_sport_record_id")), QStringLiteral("8"));
}
