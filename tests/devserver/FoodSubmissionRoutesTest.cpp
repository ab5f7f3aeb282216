// The library submissions on the dev server: the category lists, the three submissions with
// their bracket-notation lists, and what they refuse.
#include "DevServerFixture.h"

#include "DevServerAdmin.h"
#include "FoodSubmissionRoutes.h"

namespace {

using SubmissionFields = QList<QPair<QString, QString>>;

SubmissionFields submissionFoodFields(const QString& session)
{
    return {{"terminal_user_session_key", session}, {"food_history_id", "41"}, {"name", QStringLiteral("红烧肉")},
            {"food_category_id", "4"}, {"per_calorie", "480"}, {"description", QStringLiteral("肥而不腻")},
            {"user_show_flag", "0"}};
}

SubmissionFields withField(SubmissionFields fields, const QString& name, const QString& value)
{
    for (auto& field : fields) {
        if (field.first == name) {
            field.second = value;
            return fields;
        }
    }
    fields.append({name, value});
    return fields;
}

} // namespace

class FoodSubmissionRoutesTest : public DevServerTest
{
protected:
    QVariantMap storedEntry(qint64 id)
    {
        DevServerDatabase database(folder.path());
        QString error;
        EXPECT_TRUE(database.open(&error));
        const QVariantMap row = database.row(QStringLiteral("SELECT entry FROM library_submissions WHERE id = ?"), {id});
        return Json::parse(row.value(QStringLiteral("entry")).toByteArray()).toMap();
    }
};

TEST_F(FoodSubmissionRoutesTest, CategoryListsPerTypeForASignedInAccount)
{
    const QString session = signUp("13600136000");
    struct Case { const char* path; const char* key; const char* first; };
    const Case cases[] = {{"select_food_category.json", "food_category", "谷薯类"},
                          {"select_menu_category.json", "menu_category", "家常菜"},
                          {"select_exercise_category.json", "exercise_category", "有氧运动"}};
    for (const Case& c : cases) {
        const QString path = QStringLiteral("v5/foods_and_sports/") + c.path;
        const ApiReply reply = put(path, {{"terminal_user_session_key", session}});
        ASSERT_EQ(reply.code(), ApiReply::Success) << c.path;
        const QVariantList list = data(reply).value(c.key).toList();
        ASSERT_FALSE(list.isEmpty());
        EXPECT_EQ(list.first().toMap().value("name").toString(), QString::fromUtf8(c.first));
        EXPECT_TRUE(list.first().toMap().contains("category_id"));
        EXPECT_EQ(put(path, {}).code(), ApiReply::NotSignedIn) << c.path;
    }
}

TEST_F(FoodSubmissionRoutesTest, DishKeepsItsBracketListsAndANewAttemptAfterARefusalReplacesIt)
{
    const QString session = signUp("13600136000");
    SubmissionFields dish = submissionFoodFields(session);
    dish.removeAt(3);
    dish += SubmissionFields{{"menu_category_id", "21"},       {"nutrition[][name]", "脂肪"},  {"nutrition[][nutrition_id]", "4"},
                   {"nutrition[][value]", "3"},       {"nutrition[][name]", "钙"},    {"nutrition[][nutrition_id]", "16"},
                   {"nutrition[][value]", "8"},       {"menu_materials[][name]", "肉"}, {"menu_materials[][unit]", "g"},
                   {"menu_materials[][value]", "500"}, {"food_practice", "炖"}};
    const ApiReply first = put(QStringLiteral("v5/foods_and_sports/upload_menu.json"), dish);
    ASSERT_EQ(first.code(), ApiReply::Success) << first.body().toStdString();
    const qint64 id = data(first).value("id").toLongLong();
    const QVariantMap entry = storedEntry(id);
    EXPECT_EQ(entry.value("nutrition").toList(),
              (QVariantList{QVariantMap{{"name", "脂肪"}, {"nutrition_id", "4"}, {"value", "3"}},
                            QVariantMap{{"name", "钙"}, {"nutrition_id", "16"}, {"value", "8"}}}));
    EXPECT_EQ(entry.value("menu_materials").toList(),
              (QVariantList{QVariantMap{{"name", "肉"}, {"unit", "g"}, {"value", "500"}}}));
    EXPECT_FALSE(entry.contains("terminal_user_session_key"));

    DevServerAdmin admin(server->context());
    ASSERT_TRUE(admin.reviewSubmission(id, false, QStringLiteral("做法写得不清楚")).done);
    const ApiReply again = put(QStringLiteral("v5/foods_and_sports/upload_menu.json"),
                               withField(withField(dish, "id", QString::number(id)), "name", QStringLiteral("红烧肉二")));
    ASSERT_EQ(again.code(), ApiReply::Success);
    EXPECT_EQ(data(again).value("id").toLongLong(), id);
    EXPECT_EQ(storedEntry(id).value("name"), QStringLiteral("红烧肉二"));

    // Another account may not replace it; a sport may not replace a dish.
    const QString other = signUp("13600136001");
    EXPECT_EQ(put(QStringLiteral("v5/foods_and_sports/upload_menu.json"), withField(withField(dish, "id", QString::number(id)),
                                                                              "terminal_user_session_key", other))
                  .code(),
              ApiReply::Forbidden);
    const SubmissionFields sport{{"terminal_user_session_key", session}, {"sport_history_id", "5"}, {"name", "跳绳"},
                       {"exercise_category_id", "41"}, {"per_calorie", "0012"}, {"description", "跳"},
                       {"id", QString::number(id)}};
    EXPECT_EQ(put(QStringLiteral("v5/foods_and_sports/upload_sport.json"), sport).code(), ApiReply::Forbidden);
}

TEST_F(FoodSubmissionRoutesTest, BadSubmissionsAreRefusedWithTheEnvelopesCodes)
{
    const QString session = signUp("13600136000");
    const QString path = QStringLiteral("v5/foods_and_sports/upload_food.json");
    struct Case { const char* what; SubmissionFields fields; int code; };
    const SubmissionFields good = submissionFoodFields(session);
    SubmissionFields noDescription = good;
    noDescription.removeAt(5);
    const QList<Case> cases{
        {"no session", withField(good, "terminal_user_session_key", ""), ApiReply::NotSignedIn},
        {"no description", noDescription, ApiReply::MissingField},
        {"empty name", withField(good, "name", ""), ApiReply::MissingField},
        {"dish category on a food", withField(good, "food_category_id", "21"), ApiReply::MalformedRequest},
        {"heat 0", withField(good, "per_calorie", "0"), ApiReply::MalformedRequest},
        {"heat over the limit", withField(good, "per_calorie", "10001"), ApiReply::MalformedRequest},
        {"heat not a number", withField(good, "per_calorie", "12abc"), ApiReply::MalformedRequest},
        {"record id not a number", withField(good, "food_history_id", "x"), ApiReply::MalformedRequest},
        {"picture the store never kept", withField(good, "local_image", "uploads/nothing"), ApiReply::MalformedRequest},
        {"picture key outside the store", withField(good, "local_image", "../devserver.sqlite"), ApiReply::MalformedRequest},
        {"unknown submission", withField(good, "id", "12345"), ApiReply::Forbidden},
    };
    for (const Case& c : cases)
        EXPECT_EQ(put(path, c.fields).code(), c.code) << c.what;
    EXPECT_EQ(put(path, good).code(), ApiReply::Success);
}

TEST(FoodSubmissionBracketList, ARepeatedKeyStartsTheNextElement)
{
    ApiRequest request;
    request.fields = {{"name", "x"},      {"list[][a]", "1"}, {"list[][b]", "2"}, {"list[][a]", "3"},
                      {"other[][a]", "9"}, {"list[][b]", "4"}, {"list[]", "odd"}};
    const QJsonArray list = FoodSubmissionRoutes::bracketList(request, "list");
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).toObject(), (QJsonObject{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(list.at(1).toObject(), (QJsonObject{{"a", "3"}, {"b", "4"}}));
    EXPECT_TRUE(FoodSubmissionRoutes::bracketList(request, "none").isEmpty());
}

TEST_F(FoodSubmissionRoutesTest, TheReviewStateOfARecordsNewestSubmissionWithTheReasonOfARefusal)
{
    const QString session = signUp("13600136001");
    const QString path = QStringLiteral("v5/foods_and_sports/get_upload_check_status.json");
    auto state = [&](const char* recordId, const char* type, const QString& asKey) {
        return put(path, {{"terminal_user_session_key", asKey}, {"record_id", recordId}, {"upload_type", type}});
    };
    EXPECT_EQ(state("41", "food", session).code(), ApiReply::NotFound) << "nothing sent yet";

    const ApiReply sent = put(QStringLiteral("v5/foods_and_sports/upload_food.json"), submissionFoodFields(session));
    ASSERT_EQ(sent.code(), ApiReply::Success) << sent.body().toStdString();
    const qint64 id = data(sent).value("id").toLongLong();
    const QVariantMap underReview = data(state("41", "food", session));
    EXPECT_EQ(underReview.value("check_status").toInt(), 1);
    EXPECT_FALSE(underReview.contains("check_demo"));
    // The food list asks by the record's present kind: a dish sent as a food is still found.
    EXPECT_EQ(data(state("41", "menu", session)).value("check_status").toInt(), 1);
    EXPECT_EQ(state("41", "sport", session).code(), ApiReply::NotFound) << "the sport library holds no such record";

    DevServerAdmin admin(server->context());
    ASSERT_TRUE(admin.reviewSubmission(id, false, QStringLiteral("热量与同类食物相差太大")).done);
    const QVariantMap refused = data(state("41", "food", session));
    EXPECT_EQ(refused.value("check_status").toInt(), 2);
    EXPECT_EQ(refused.value("id").toLongLong(), id);
    EXPECT_EQ(refused.value("check_demo").toString(), QStringLiteral("热量与同类食物相差太大"));

    // Sent again under the refused id, it is under review once more; then accepted.
    ASSERT_EQ(put(QStringLiteral("v5/foods_and_sports/upload_food.json"),
                  withField(submissionFoodFields(session), "id", QString::number(id))).code(),
              ApiReply::Success);
    EXPECT_EQ(data(state("41", "food", session)).value("check_status").toInt(), 1);
    ASSERT_TRUE(admin.reviewSubmission(id, true, QString()).done);
    EXPECT_EQ(data(state("41", "food", session)).value("check_status").toInt(), 3);
    EXPECT_FALSE(admin.reviewSubmission(id + 100, true, QString()).done);
    EXPECT_FALSE(admin.reviewSubmission(id, false, QStringLiteral("  ")).done) << "a refusal says why";

    // Another account's record of the same number is not this one; bad input is refused.
    const QString other = signUp("13600136002");
    EXPECT_EQ(state("41", "food", other).code(), ApiReply::NotFound);
    struct Case { QList<QPair<QString, QString>> fields; int code; };
    const Case cases[] = {
        {{{"record_id", "41"}, {"upload_type", "food"}}, ApiReply::NotSignedIn},
        {{{"terminal_user_session_key", session}, {"upload_type", "food"}}, ApiReply::MissingField},
        {{{"terminal_user_session_key", session}, {"record_id", "41"}}, ApiReply::MissingField},
        {{{"terminal_user_session_key", session}, {"record_id", "4x"}, {"upload_type", "food"}}, ApiReply::MalformedRequest},
        {{{"terminal_user_session_key", session}, {"record_id", "41"}, {"upload_type", "drink"}}, ApiReply::MalformedRequest},
    };
    for (const Case& c : cases)
        EXPECT_EQ(put(path, c.fields).code(), c.code) << form(c.fields).toStdString();
}

TEST_F(FoodSubmissionRoutesTest, TheManualRecordListSaysWhichRecordsWereSentAndTheirState)
{
    const QString session = signUp("13600136003");
    auto saveRecord = [&](const char* name) {
        return data(put(QStringLiteral("v5/foods_and_sports/add_food_history.json"),
                        {{"terminal_user_session_key", session}, {"food_history_params[][name]", QString::fromUtf8(name)},
                         {"food_history_params[][code]", "lunch"}, {"food_history_params[][calorie]", "300"}}))
            .value("data_id_ary").toList().value(0).toString();
    };
    const QString sent = saveRecord("肉夹馍");
    const QString kept = saveRecord("凉皮");
    ASSERT_FALSE(sent.isEmpty());
    const ApiReply uploaded =
        put(QStringLiteral("v5/foods_and_sports/upload_food.json"), withField(withField(submissionFoodFields(session), "food_history_id", sent), "name", QStringLiteral("肉夹馍")));
    ASSERT_EQ(uploaded.code(), ApiReply::Success) << uploaded.body().toStdString();
    auto listed = [&] {
        QMap<QString, QPair<QString, QString>> flags;
        for (const QVariant& item : data(put(QStringLiteral("v5/foods_and_sports/get_history_for_food.json"),
                                             {{"terminal_user_session_key", session}}))
                                        .value("history_ary").toList())
            flags.insert(item.toMap().value("id").toString(),
                         {item.toMap().value("upload_flag").toString(), item.toMap().value("check_status").toString()});
        return flags;
    };
    EXPECT_EQ(listed().value(sent), qMakePair(QStringLiteral("1"), QStringLiteral("1")));
    EXPECT_EQ(listed().value(kept), qMakePair(QStringLiteral("0"), QStringLiteral("0")));
    ASSERT_TRUE(DevServerAdmin(server->context()).reviewSubmission(data(uploaded).value("id").toLongLong(), true, QString()).done);
    EXPECT_EQ(listed().value(sent), qMakePair(QStringLiteral("1"), QStringLiteral("3")));
    // The sport list knows nothing of a food sent for review.
    EXPECT_TRUE(data(put(QStringLiteral("v5/foods_and_sports/get_history_for_sport.json"), {{"terminal_user_session_key", session}}))
                    .value("history_ary").toList().isEmpty());
}

TEST_F(FoodSubmissionRoutesTest, ARecordUnderReviewOrAcceptedIsNotSubmittedAgain)
{
    const QString session = signUp("13600136004");
    const QString foodPath = QStringLiteral("v5/foods_and_sports/upload_food.json");
    const QString dishPath = QStringLiteral("v5/foods_and_sports/upload_menu.json");
    SubmissionFields dish = submissionFoodFields(session);
    dish.removeAt(3);
    dish += SubmissionFields{{"menu_category_id", "21"}};
    auto submissions = [&] {
        DevServerDatabase database(folder.path());
        QString error;
        EXPECT_TRUE(database.open(&error));
        return database.row(QStringLiteral("SELECT COUNT(*) AS n FROM library_submissions")).value("n").toInt();
    };
    const ApiReply first = put(foodPath, submissionFoodFields(session));
    ASSERT_EQ(first.code(), ApiReply::Success);
    const qint64 id = data(first).value("id").toLongLong();
    DevServerAdmin admin(server->context());

    struct Case { const char* what; QString path; SubmissionFields fields; };
    const QList<Case> secondSubmissions{
        {"the same food again", foodPath, submissionFoodFields(session)},
        {"the record as a dish", dishPath, dish},
        {"sent again under the submission's id", foodPath, withField(submissionFoodFields(session), "id", QString::number(id))},
    };
    for (const bool accepted : {false, true}) {
        if (accepted)
            ASSERT_TRUE(admin.reviewSubmission(id, true, QString()).done);
        for (const Case& c : secondSubmissions) {
            const ApiReply refused = put(c.path, c.fields);
            EXPECT_EQ(refused.code(), ApiReply::AlreadyTaken) << c.what << (accepted ? " accepted" : " under review");
            EXPECT_TRUE(refused.body().contains(accepted ? "审核通过" : "正在审核中")) << refused.body().toStdString();
        }
        EXPECT_EQ(submissions(), 1);
        EXPECT_EQ(storedEntry(id).value("name"), QStringLiteral("红烧肉"));
    }

    // Another record, a sport of the same number and another account's record of that number
    // are other records.
    EXPECT_EQ(put(foodPath, withField(submissionFoodFields(session), "food_history_id", "42")).code(), ApiReply::Success);
    const SubmissionFields sport{{"terminal_user_session_key", session}, {"sport_history_id", "41"}, {"name", "跳绳"},
                                 {"exercise_category_id", "41"}, {"per_calorie", "12"}, {"description", "跳"}};
    EXPECT_EQ(put(QStringLiteral("v5/foods_and_sports/upload_sport.json"), sport).code(), ApiReply::Success);
    const QString other = signUp("13600136005");
    EXPECT_EQ(put(foodPath, withField(submissionFoodFields(session), "terminal_user_session_key", other)).code(),
              ApiReply::Success);
    EXPECT_EQ(submissions(), 4);
}
