// Every endpoint taking a parameter dictionary, against the scripted server: the verb and path it
// sends, its own fields, what the caller's dictionary holds afterwards and what the caller gets.
#include "EndpointTestFixture.h"

#include "api/QuenvarClient.h"
#include "api/QuenvarClientForDietAndSport.h"
#include "api/QuenvarClientForZazAzozuv.h"

namespace {

using Call = std::function<void(QVariantMap&, ClientCompletionBlock)>;

template <class Client, class Params>
Call op(void (Client::*operation)(Params, ClientCompletionBlock))
{
    return [operation](QVariantMap& params, ClientCompletionBlock block) {
        (Client::sharedClient()->*operation)(params, std::move(block));
    };
}

template <class Client, class Params>
Call op(std::shared_ptr<RequestTask> (Client::*operation)(Params, ClientCompletionBlock))
{
    return [operation](QVariantMap& params, ClientCompletionBlock block) {
        (Client::sharedClient()->*operation)(params, std::move(block));
    };
}

enum class Dictionary { SentAsIs, LeftAlone };

struct Row
{
    const char* operation;
    Call call;
    QByteArray verb;
    QString path;  // below "/api/"
    QVariantMap given;
    QVariantMap sent;  // the request's own fields, arrays in the bracket form
    Dictionary dictionary;
};

// The caller's dictionary goes out as it is and keeps the public parameters.
Row asIs(const char* name, Call call, const QByteArray& verb, const QString& path, const QVariantMap& given)
{
    return {name, std::move(call), verb, path, given, given, Dictionary::SentAsIs};
}

// As it is, where the fields on the wire differ from the entries: arrays go out in the bracket
// form, and the session key counts with the public parameters.
Row asIsSending(const char* name, Call call, const QByteArray& verb, const QString& path,
                 const QVariantMap& given, const QVariantMap& sent)
{
    return {name, std::move(call), verb, path, given, sent, Dictionary::SentAsIs};
}

// A copy of the caller's dictionary goes out.
Row copied(const char* name, Call call, const QByteArray& verb, const QString& path, const QVariantMap& given)
{
    return {name, std::move(call), verb, path, given, given, Dictionary::LeftAlone};
}

// The request is built from named keys of the caller's dictionary.
Row built(const char* name, Call call, const QByteArray& verb, const QString& path, const QVariantMap& given,
          const QVariantMap& sent)
{
    return {name, std::move(call), verb, path, given, sent, Dictionary::LeftAlone};
}

QVariantMap fields(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    QVariantMap map;
    for (const auto& [key, value] : entries)
        map.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    return map;
}

QVariantMap with(QVariantMap map, const char* key, const QVariant& value)
{
    map.insert(QString::fromUtf8(key), value);
    return map;
}

} // namespace

class CatalogueTest : public EndpointTest
{
protected:
    void expectCatalogue(const QList<Row>& rows)
    {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.operation);
            const QString path = QStringLiteral("/api/") + row.path;
            server->on(row.verb, path, ScriptedReply::envelope(20000, okData(path)));
            const qsizetype before = server->requests().size();

            QVariantMap params = row.given;
            ClientCompletionRecorder recorder;
            row.call(params, recorder.block());
            ASSERT_TRUE(recorder.wait());
            ASSERT_EQ(server->requests().size(), before + 1);

            EXPECT_EQ(text(recorder.result()), text(okData(path)));
            EXPECT_FALSE(recorder.error().has_value());
            const RecordedRequest request = server->lastRequest();
            EXPECT_EQ(request.verb, row.verb);
            EXPECT_EQ(request.path, path);
            EXPECT_EQ(ownFields(request), fieldsOf(row.sent));
            EXPECT_EQ(request.field(QStringLiteral("app_id")), QStringLiteral("Quenvar_Bodyfat"));
            EXPECT_EQ(request.field(QStringLiteral("terminal_user_session_key")), sessionKey());
            // GET carries everything in the query, the others in a form body.
            EXPECT_EQ(request.query.isEmpty(), row.verb != "GET");

            if (row.dictionary == Dictionary::LeftAlone) {
                EXPECT_EQ(text(params), text(row.given));
            } else {
                EXPECT_EQ(text(withoutPublicParameters(params)), text(withoutPublicParameters(row.given)));
                EXPECT_EQ(params.value(QStringLiteral("app_id")), QStringLiteral("Quenvar_Bodyfat"));
                EXPECT_EQ(params.value(QStringLiteral("terminal_user_session_key")), sessionKey());
            }
        }
    }
};

TEST_F(CatalogueTest, AccountProfileAndRelationEndpoints)
{
    using C = QuenvarClient;
    expectCatalogue({
        asIsSending("LoadWithSession", op(&C::LoadWithSession), "POST", "v5/users/session_sign_in.json",
                    fields({{"terminal_user_session_key", "kept-key"}}), {}),
        copied("GetNewPassword", op(&C::GetNewPassword), "PUT", "v5/users/update_password.json",
               fields({{"old_password", "old1"}, {"password", "new2"}})),
        asIs("ForgetPassword", op(&C::ForgetPassword), "PUT", "v5/users/reset_password.json",
             fields({{"login", "13800000000"}, {"password", "new2"}, {"code", "4821"}})),
        built("UploadGoal", op(&C::UploadGoal), "PUT", "v5/user_profiles/reset_goal.json",
              fields({{"current_goal_weight", "70.5"}, {"weight_goal", "65"}, {"weight_goal_date", "2016-01-01"},
                      {"serverID", "42"}, {"nick_name", "小明"}, {"height", "175"}}),
              fields({{"current_goal_weight", "70.5"}, {"weight_goal", "65"}, {"weight_goal_date", "2016-01-01"},
                      {"user_id", "42"}})),
        built("DeleteFriendFromserver", op(&C::DeleteFriendFromserver), "POST",
              "v5/healths/user_relation_cancel.json", fields({{"serverID", "77"}, {"user_id", "42"}}),
              fields({{"follow_user_id", "77"}, {"user_id", "42"}})),
        // A permission change goes to the permission path: it must never end the relation.
        copied("ZazAzozuvs_purview_change", op(&C::ZazAzozuvs_purview_change), "POST",
               "v5/healths/purview_change.json",
               fields({{"request_flag", "friend"}, {"follow_user_id", "77"}, {"user_id", "42"}, {"my_info", "1"}})),
        built("DeleteBuserFromserver", op(&C::DeleteBuserFromserver), "PUT",
              "v5/users/delete_second_level_users.json", fields({{"serverID", "77"}, {"usertype", "2"}}),
              fields({{"user_id", "77"}})),
        built("GetB_User", op(&C::GetB_User), "GET", "v5/user_profiles.json", fields({{"user_id", "42"}}), {}),
        asIs("sendAddRequest", op(&C::sendAddRequest), "GET", "v5/users/request_user.json",
             fields({{"login", "13900000000"}})),
        asIs("acceptAddRequest", op(&C::acceptAddRequest), "POST", "v5/users/add_group_user.json",
             fields({{"b_user_id", "77"}, {"status", "1"}})),
        asIs("getSingleUserInfo", op(&C::getSingleUserInfo), "GET", "v5/users/single_second_user.json",
             fields({{"id", "77"}})),
    });
}

TEST_F(CatalogueTest, MeasurementEndpoints)
{
    using C = QuenvarClient;
    expectCatalogue({
        built("GetMeasurement", op(&C::GetMeasurement), "GET", "v5/measurements.json",
              fields({{"serverID", "9"}, {"infoServerid", "3"}, {"last", "1"}}),
              fields({{"user_id", "42"}, {"last", "1"}, {"new_revision", "iphone"}})),
        copied("ValidHistoryMeasurement", op(&C::ValidHistoryMeasurement), "GET",
               "v5/measurements/get_history_dates.json", fields({{"user_id", "42"}})),
        copied("GetHistoryMeasurementNew", op(&C::GetHistoryMeasurementNew), "GET", "v5/measurements/histories.json",
               fields({{"user_id", "42"}, {"current_date", "2015-07-04"}})),
        copied("DeleteHistory", op(&C::DeleteHistory), "PUT", "v5/measurements/delete_history.json",
               fields({{"user_id", "42"}, {"measurement_id", "9001"}})),
        asIs("getSingleMeasurementData", op(&C::getSingleMeasurementData), "PUT", "v5/measurements/single.json",
             fields({{"measurement_id", "9001"}})),
        built("NEW_GetMeasurement", op(&C::NEW_GetMeasurement), "GET", "v5/measurements.json",
              fields({{"serverID", "9"}, {"local_updated_at", "2015-07-04 08:00:00"}}),
              fields({{"user_id", "9"}, {"check_start_date", "2015-07-04 08:00:00"}})),
        built("GetHistoryMeasurement", op(&C::GetHistoryMeasurement), "GET", "v5/measurements/history.json",
              fields({{"serverID", "9"}, {"date", "2015-07-04"}, {"usertype", "1"}}),
              fields({{"user_id", "9"}, {"current_date", "2015-07-04"}})),
    });
}

TEST_F(CatalogueTest, DiaryFeedbackVersionSmsAndHolidayEndpoints)
{
    using C = QuenvarClient;
    expectCatalogue({
        asIs("downloadAllMoodDiary", op(&C::downloadAllMoodDiary), "PUT", "v5/diaries/list.json",
             fields({{"user_id", "42"}})),
        asIs("deleteDiary", op(&C::deleteDiary), "PUT", "v5/diaries/delete.json", fields({{"diary_id", "31"}})),
        built("Feedback", op(&C::Feedback), "POST", "v5/feedbacks", fields({{"content", "很好用"}, {"user_id", "42"}}),
              fields({{"content", "很好用"}})),
        built("GetNewVersion", op(&C::GetNewVersion), "GET", "v5/apps/check_revision.json",
              fields({{"version", "3.1.0"}}), {}),
        copied("SendMessage, the phone's SMS service sends", op(&C::SendMessage), "GET",
               "v5/users/identifying_code.json", fields({{"login", "13800000000"}, {"mob_type", "1"}, {"send_type", "1"}})),
        copied("SendMessage, the server sends", op(&C::SendMessage), "GET", "v5/users/identifying_code.json",
               fields({{"login", "13800000000"}, {"code", "4821"}, {"server_type", "0"}, {"send_type", "0"}})),
        asIs("saveMobComSms", op(&C::saveMobComSms), "POST", "v5/users/save_mob_com_sms.json",
             fields({{"login", "13800000000"}, {"code", "4821"}, {"send_type", "1"}})),
        asIs("updateHolidayImage", op(&C::updateHolidayImage), "GET", "v5/commons/get_holiday_images.json", {}),
    });
}

TEST_F(CatalogueTest, ScaleDeviceAndQQEndpoints)
{
    using C = QuenvarClient;
    expectCatalogue({
        asIs("saveDevice, a rename", op(&C::saveDevice), "POST", "v5/commons/save_device.json",
             fields({{"user_id", "42"}, {"mac", "C8:FD:19:00:11:22"}, {"scale_type", "4"},
                     {"actual_device_type", "KM72P"}, {"demo", "卧室"}})),
        asIs("deleteDevice", op(&C::deleteDevice), "PUT", "v5/commons/delete_device.json",
             fields({{"mac", "C8:FD:19:00:11:22"}})),
        asIs("getScaleTypeWithMac", op(&C::getScaleTypeWithMac), "GET", "v5/commons/get_scale_type_for_mac.json",
             fields({{"mac", "C8:FD:19:00:11:22"}})),
        asIs("QQRegister without a head image", op(&C::QQRegister), "POST", "v5/users/sign_up_for_qq.json",
             fields({{"qq_openid", "qq-open-id"}, {"account_name", "小明"}, {"birthday", "1990-01-01"}, {"gender", "1"},
                     {"height", "175"}, {"waistline", "80"}, {"hip", "90"}, {"avatar_have_flag", "0"}})),
        asIs("QQBindOrUnbind", op(&C::QQBindOrUnbind), "POST", "v5/users/bind_qq.json",
             fields({{"user_id", "42"}, {"bind_flag", "-1"}, {"qq_openid", "qq-open-id"}})),
        asIs("bindPhone", op(&C::bindPhone), "POST", "v5/users/bind_phone.json",
             fields({{"user_id", "42"}, {"login", "13800000000"}, {"password", "secret1"}, {"qq_openid", "qq-open-id"}})),
        asIs("SynchironizeDataToQQ", op(&C::SynchironizeDataToQQ), "POST", "v5/measurements/synchronize_qq.json",
             fields({{"user_id", "42"}, {"access_token", "qq-token"}, {"oauth_consumer_key", "8420375962"},
                     {"openid", "qq-open-id"}})),
    });
}

TEST_F(CatalogueTest, TwentyOneDayPlanEndpoints)
{
    using C = QuenvarClient;
    const QVariantMap user = fields({{"user_id", "42"}});
    auto plan = [](const char* name, Call call, const QByteArray& verb, const char* path, const QVariantMap& given) {
        return asIs(name, std::move(call), verb, QStringLiteral("v5/twentyone_plans/") + QLatin1String(path), given);
    };
    expectCatalogue({
        plan("getIsExecutingPlan", op(&C::twentyonePlans_getIsExecutingPlan), "GET", "user_plan_start.json", user),
        plan("getPlanAndProfessionList", op(&C::twentyonePlans_getPlanAndProfessionList), "GET",
             "plan_and_profession.json", {}),
        plan("getHistoryPlansList", op(&C::twentyonePlans_getHistoryPlansList), "GET", "user_plan_list.json", user),
        plan("startPlan", op(&C::twentyonePlans_startPlan), "PUT", "user_plan_create.json",
             fields({{"user_id", "42"}, {"plan_id", "2"}, {"profession_id", "3"}, {"measurement_id", "9001"}})),
        plan("canclePlan", op(&C::twentyonePlans_canclePlan), "PUT", "user_plan_cancel.json", user),
        plan("getCurrentDayHasMeasuremented", op(&C::twentyonePlans_getCurrentDayHasMeasuremented), "GET",
             "plan_start.json",
             fields({{"user_id", "42"}, {"created_date", "2015-07-04"}, {"current_date", "2015-07-04"}})),
        plan("uploadCurrentDayMeasurementData", op(&C::twentyonePlans_uploadCurrentDayMeasurementData), "PUT",
             "details_create.json",
             fields({{"user_id", "42"}, {"measurement_id", "9001"}, {"created_date", "2015-07-04"}})),
        plan("getPlanStepReportData", op(&C::twentyonePlans_getPlanStepReportData), "GET", "details_step.json", user),
        plan("updateOneDayPlanDetails", op(&C::twentyonePlans_updateOneDayPlanDetails), "PUT", "details_update.json",
             fields({{"user_id", "42"}, {"breakfast", "燕麦"}, {"morning_tea", ""}, {"lunch", "米饭"},
                     {"afternoon_tea", ""}, {"dinner", "沙拉"}, {"supper", ""}, {"aerobic", "慢跑"}, {"anaerobic", ""},
                     {"created_date", "2015-07-04"}})),
        plan("getTomorrowPlanDetails", op(&C::twentyonePlans_getTomorrowPlanDetails), "PUT",
             "details_show_tomorrow.json", {}),
        plan("finishPlan", op(&C::twentyonePlans_finishPlan), "PUT", "user_plan_finish.json", user),
        plan("shortCutInto", op(&C::twentyonePlans_shortCutInto), "GET", "quickly_button.json",
             fields({{"user_id", "42"}, {"created_date", "2015-07-04"}})),
        plan("flashing", op(&C::twentyonePlans_flashing), "GET", "flashing.json", user),
        plan("getCurrentUserFiveMeasurementData", op(&C::twentyonePlans_getCurrentUserFiveMeasurementData), "PUT",
             "get_current_user_plan_datas.json", user),
    });
}

TEST_F(CatalogueTest, DietAndSportEndpointsAreAllPuts)
{
    using C = QuenvarClientForDietAndSport;
    const QVariantMap page = fields({{"category_id", "3"}, {"page", "1"}});
    const QVariantMap search = fields({{"content", "苹果"}, {"page", "2"}});
    const QVariantMap entry = fields({{"data_id", "55"}});
    const QVariantMap none;
    const QString prefix = QStringLiteral("v5/foods_and_sports/");
    auto put = [&](const char* name, Call call, const char* path, const QVariantMap& given) {
        return asIs(name, std::move(call), "PUT", prefix + QLatin1String(path), given);
    };
    auto putArrays = [&](const char* name, Call call, const char* path, const QVariantMap& given,
                         const QVariantMap& sent) {
        return asIsSending(name, std::move(call), "PUT", prefix + QLatin1String(path), given, sent);
    };
    expectCatalogue({
        put("getOneDayRecord", op(&C::dietAndSports_getOneDayRecord), "day_start.json",
            fields({{"current_date", "2015-07-04"}, {"direction", "0"}})),
        put("getOneMonthRecords", op(&C::dietAndSports_getOneMonthRecords), "calendar.json",
            fields({{"current_month", "2015-07"}})),
        put("addDiet", op(&C::dietAndSports_addDiet), "add_food.json",
            fields({{"food_id", "12"}, {"food_type", "0"}, {"code", "lunch"}, {"calorie", "116"}, {"demo", "1碗"},
                    {"intake_value", "150"}, {"food_sport_record_id", "8"}})),
        put("addSport", op(&C::dietAndSports_addSport), "add_sport.json",
            fields({{"sport_id", "0"}, {"name", "跳绳"}, {"calorie", "300"}, {"code", "aerobic"},
                    {"food_sport_record_id", "8"}})),
        put("updateDietIntakeValue", op(&C::dietAndSports_updateDietIntakeValue), "update_food.json",
            fields({{"data_id", "55"}, {"calorie", "120"}, {"demo", ""}, {"intake_value", "200"}})),
        put("updateSportAmount", op(&C::dietAndSports_updateSportAmount), "update_sport.json",
            fields({{"data_id", "56"}, {"calorie", "200"}, {"duration_value", "30"}})),
        put("deleteDiet", op(&C::dietAndSports_deleteDiet), "delete_food.json", entry),
        put("deleteSport", op(&C::dietAndSports_deleteSport), "delete_sport.json", entry),
        putArrays("addMutipleFood", op(&C::dietAndSports_addMutipleFood), "add_multiple_food.json",
                  with(fields({{"food_sport_record_id", "8"}}), "food_params",
                       QVariantList{fields({{"food_id", "0"}, {"name", "粥"}, {"calorie", "90"}, {"code", "breakfast"}})}),
                  fields({{"food_sport_record_id", "8"}, {"food_params[][food_id]", "0"}, {"food_params[][name]", "粥"},
                          {"food_params[][calorie]", "90"}, {"food_params[][code]", "breakfast"}})),
        putArrays("addMutipleSport", op(&C::dietAndSports_addMutipleSport), "add_multiple_sport.json",
                  with(fields({{"food_sport_record_id", "8"}}), "sport_params",
                       QVariantList{fields({{"sport_id", "0"}, {"name", "游泳"}, {"calorie", "400"}, {"code", "aerobic"}})}),
                  fields({{"food_sport_record_id", "8"}, {"sport_params[][sport_id]", "0"}, {"sport_params[][name]", "游泳"},
                          {"sport_params[][calorie]", "400"}, {"sport_params[][code]", "aerobic"}})),
        put("getManuallyAddFoodRecord", op(&C::dietAndSports_getManuallyAddFoodRecord), "get_history_for_food.json", none),
        put("getManuallyAddSportRecord", op(&C::dietAndSports_getManuallyAddSportRecord), "get_history_for_sport.json",
            none),
        putArrays("saveOneManuallyAddFoodRecord", op(&C::dietAndSports_saveOneManuallyAddFoodRecord),
                  "add_food_history.json",
                  with({}, "food_history_params",
                       QVariantList{fields({{"name", "粥"}, {"code", "breakfast"}, {"calorie", "90"}, {"id", "4"}})}),
                  fields({{"food_history_params[][name]", "粥"}, {"food_history_params[][code]", "breakfast"},
                          {"food_history_params[][calorie]", "90"}, {"food_history_params[][id]", "4"}})),
        putArrays("saveOneManuallyAddSportRecord", op(&C::dietAndSports_saveOneManuallyAddSportRecord),
                  "add_sport_history.json",
                  with({}, "sport_history_params",
                       QVariantList{fields({{"name", "跳绳"}, {"code", "aerobic"}, {"calorie", "300"}})}),
                  fields({{"sport_history_params[][name]", "跳绳"}, {"sport_history_params[][code]", "aerobic"},
                          {"sport_history_params[][calorie]", "300"}})),
        put("deleteFoodHistoryRecord", op(&C::dietAndSports_deleteFoodHistoryRecord), "delete_food_history.json",
            fields({{"names", "粥,面"}})),
        put("deleteSportHistoryRecord", op(&C::dietAndSports_deleteSportHistoryRecord), "delete_sport_history.json",
            fields({{"names", "跳绳"}})),
        put("getFoodsAndDishCategoryAndCollection", op(&C::dietAndSports_getFoodsAndDishCategoryAndCollection),
            "select_food_categories.json", none),
        put("getSportCategoryAndCollcetion", op(&C::dietAndSports_getSportCategoryAndCollcetion),
            "select_sport_categories.json", none),
        put("getFoodsCollection", op(&C::dietAndSports_getFoodsCollection), "select_food_collects.json",
            fields({{"page", "2"}})),
        put("getSportCollection", op(&C::dietAndSports_getSportCollection), "select_sport_collects.json",
            fields({{"page", "6"}})),
        put("getPageFoods", op(&C::dietAndSports_getPageFoods), "select_page_single_foods.json", page),
        put("getPageDish", op(&C::dietAndSports_getPageDish), "select_page_cooked_foods.json", page),
        put("getPageFoodsOrDishWithContent", op(&C::dietAndSports_getPageFoodsOrDishWithContent), "select_foods.json",
            search),
        put("getPageSport", op(&C::dietAndSports_getPageSport), "select_page_sports.json", page),
        put("getPageSportWithContent", op(&C::dietAndSports_getPageSportWithContent), "select_sports.json", search),
        put("dietCollection", op(&C::dietAndSports_dietCollection), "collect_food.json",
            fields({{"food_id", "12"}, {"food_type", "1"}})),
        put("sportCollection", op(&C::dietAndSports_sportCollection), "collect_sport.json", fields({{"sport_id", "7"}})),
        put("checkOneFoodDetails", op(&C::dietAndSports_checkOneFoodDetails), "single_food_detail.json", none),
        put("checkOneDishDetails", op(&C::dietAndSports_checkOneDishDetails), "cooked_food_detail.json", none),
        put("checkOneSportDetails", op(&C::dietAndSports_checkOneSportDetails), "sport_detail.json", none),
        put("selectFoodCategory", op(&C::dietAndSports_selectFoodCategory), "select_food_category.json", none),
        put("selectDishCategory", op(&C::dietAndSports_selectDishCategory), "select_menu_category.json", none),
        put("selectSportCategory", op(&C::dietAndSports_selectSportCategory), "select_exercise_category.json", none),
        put("uploadSport", op(&C::dietAndSports_uploadSport), "upload_sport.json",
            fields({{"sport_history_id", "4"}, {"name", "跳绳"}, {"exercise_category_id", "2"}, {"per_calorie", "600"},
                    {"description", "每分钟120下"}, {"user_show_flag", "1"}, {"local_image", "Fk3a"}})),
        putArrays("uploadFood", op(&C::dietAndSports_uploadFood), "upload_food.json",
                  with(fields({{"name", "荞麦面"}, {"food_history_id", "4"}, {"food_category_id", "1"},
                               {"per_calorie", "340"}}),
                       "nutrition",
                       QVariantList{fields({{"nutrition_id", "1"}, {"serial_number", "1"}, {"name", "蛋白质"},
                                            {"value", "10"}, {"unit", "g"}})}),
                  fields({{"name", "荞麦面"}, {"food_history_id", "4"}, {"food_category_id", "1"}, {"per_calorie", "340"},
                          {"nutrition[][nutrition_id]", "1"}, {"nutrition[][serial_number]", "1"},
                          {"nutrition[][name]", "蛋白质"}, {"nutrition[][value]", "10"}, {"nutrition[][unit]", "g"}})),
        putArrays("uploadDish", op(&C::dietAndSports_uploadDish), "upload_menu.json",
                  with(fields({{"name", "番茄炒蛋"}, {"menu_category_id", "5"}, {"food_practice", "炒"}}), "menu_materials",
                       QVariantList{fields({{"name", "番茄"}, {"value", "200"}, {"unit", "g"}})}),
                  fields({{"name", "番茄炒蛋"}, {"menu_category_id", "5"}, {"food_practice", "炒"},
                          {"menu_materials[][name]", "番茄"}, {"menu_materials[][value]", "200"},
                          {"menu_materials[][unit]", "g"}})),
        put("getUploadCheckStatus", op(&C::dietANdSports_getUploadCheckStatus), "get_upload_check_status.json",
            fields({{"record_id", "4"}, {"upload_type", "menu"}})),
        asIs("getQiNiuUploadToken", op(&C::getQiNiuUploadToken), "PUT", "v5/commons/get_upload_token.json",
             fields({{"upload_type", "food"}})),
    });
}

TEST_F(CatalogueTest, CommunityTopicReviewMessageAndNoticeEndpoints)
{
    using C = QuenvarClientForZazAzozuv;
    auto healths = [](const char* name, Call call, const QByteArray& verb, const char* path, const QVariantMap& given) {
        return asIs(name, std::move(call), verb, QStringLiteral("v5/healths/") + QLatin1String(path), given);
    };
    const QVariantMap topic = fields({{"user_id", "42"}, {"topic_id", "300"}, {"request_flag", "1"}});
    expectCatalogue({
        healths("health_main", op(&C::zazAzozuv_health_main), "GET", "health_main.json", fields({{"user_id", "42"}})),
        healths("topic_index", op(&C::zazAzozuv_topic_index), "GET", "topic_index.json",
                fields({{"user_id", "42"}, {"topic_class", "hot"}})),
        healths("topic_list, a further page", op(&C::zazAzozuv_topic_list), "GET", "topic_list.json",
                fields({{"user_id", "42"}, {"topic_class", "club_essence"}, {"club_id", "5"},
                        {"last_update_time", "2015-07-04 10:11:12"}})),
        healths("club_expert_index", op(&C::zazAzozuv_club_expert_index), "GET", "club_expert_index.json",
                fields({{"user_id", "42"}, {"view_id", "5"}, {"request_flag", "club"}, {"page", "1"}})),
        healths("topic_detail", op(&C::zazAzozuv_topic_detail), "GET", "topic_detail.json",
                fields({{"user_id", "42"}, {"topic_id", "300"}, {"page", "1"}, {"notice_type", "4"},
                        {"msg_uuid", "m-1"}})),
        healths("topic_save", op(&C::zazAzozuv_topic_save), "POST", "topic_save.json",
                fields({{"user_id", "42"}, {"club_id", "5"}, {"content", "今天瘦了"}, {"account_name", "小明"},
                        {"img_list", "k1,k2,k3"}, {"user_list", "7,8"}})),
        healths("re_topic_save, a reply to a review", op(&C::zazAzozuv_re_topic_save), "POST", "re_topic_save.json",
                fields({{"topic_id", "300"}, {"user_id", "42"}, {"content", "赞"}, {"topic_to", "7"},
                        {"re_id", "11"}, {"re_id_second", "12"}})),
        healths("topic_del", op(&C::zazAzozuv_topic_del), "POST", "topic_del.json",
                fields({{"user_id", "42"}, {"topic_id", "300"}, {"page", "1"}})),
        healths("topic_like", op(&C::zazAzozuv_topic_like), "POST", "topic_like.json", topic),
        healths("topic_collect", op(&C::zazAzozuv_topic_collect), "POST", "topic_collect.json", topic),
        asIs("uptoken", op(&C::zazAzozuv_uptoken), "GET", "v5/files/uptoken.json", {}),
        healths("remind_whoSee", op(&C::zazAzozuv_remind_whoSee), "GET", "user_remind_list.json",
                fields({{"user_id", "42"}, {"club_id", "5"}})),
        healths("message_list", op(&C::zazAzozuv_message_list), "GET", "message_list.json",
                fields({{"user_id", "42"}, {"page", "2"}})),
        healths("my_notice_list", op(&C::zazAzozuv_my_notice_list), "GET", "my_notice_list.json",
                fields({{"user_id", "42"}, {"page", "1"}})),
        healths("message_status_update", op(&C::zazAzozuv_message_status_update), "POST",
                "message_status_update.json", fields({{"user_id", "42"}, {"msg_uuid_ary", "m-1,m-2"}})),
        healths("message_view", op(&C::zazAzozuv_message_view), "GET", "message_view.json",
                fields({{"user_id", "42"}, {"id", "m-1"}, {"role_type", "0"}})),
    });
}

TEST_F(CatalogueTest, CommunityCircleExpertRelationPermissionAndGameEndpoints)
{
    using C = QuenvarClientForZazAzozuv;
    auto healths = [](const char* name, Call call, const QByteArray& verb, const char* path, const QVariantMap& given) {
        return asIs(name, std::move(call), verb, QStringLiteral("v5/healths/") + QLatin1String(path), given);
    };
    const QVariantMap club = fields({{"user_id", "42"}, {"club_id", "5"}});
    const QVariantMap user = fields({{"user_id", "42"}});
    expectCatalogue({
        healths("club_list", op(&C::zazAzozuv_club_list), "GET", "club_list.json",
                fields({{"user_id", "42"}, {"request_flag", "search"}, {"key", "跑步"}, {"page", "1"}})),
        healths("club_detail", op(&C::zazAzozuv_club_detail), "GET", "club_detail.json", club),
        healths("club_join_premise", op(&C::zazAzozuv_club_join_premise), "GET", "club_join_premise.json", club),
        healths("club_join_exit_save", op(&C::zazAzozuv_club_join_exit_save), "POST", "club_join_exit_save.json",
                fields({{"user_id", "42"}, {"club_id", "5"}, {"role_type", "0"}, {"request_flag", "1"},
                        {"my_info", "1"}, {"my_measuring", "0"}})),
        healths("club_check", op(&C::zazAzozuv_club_check), "POST", "club_check.json",
                fields({{"user_id", "42"}, {"request_flag", "1"}, {"request_type", "1"}, {"member_category_id", "0"},
                        {"id", "m-1"}})),
        healths("user_check", op(&C::zazAzozuv_user_check), "POST", "user_check.json",
                fields({{"user_id", "42"}, {"request_flag", "0"}, {"role_type", "2"}, {"id", "m-2"}})),
        healths("user_club_create without a head image", op(&C::zazAzozuv_user_club_create), "POST",
                "user_club_create.json",
                fields({{"user_id", "42"}, {"club_name", "晨跑团"}, {"description", "每天六点"}, {"club_purview", "2"},
                        {"back_images", ""}})),
        healths("user_club_edit without a head image", op(&C::zazAzozuv_user_club_edit), "POST", "user_club_edit.json",
                fields({{"club_id", "5"}, {"club_name", "晨跑团"}, {"description", "每天六点"}, {"club_purview", "4"},
                        {"back_images", "del"}, {"avatar", "del"}})),
        healths("user_club_member", op(&C::zazAzozuv_user_club_member), "GET", "user_club_member.json", club),
        healths("user_invite_list", op(&C::zazAzozuv_user_invite_list), "GET", "user_invite_list.json", club),
        healths("user_invite_save", op(&C::zazAzozuv_user_invite_save), "POST", "user_invite_save.json",
                fields({{"user_id", "42"}, {"club_id", "5"}, {"club_name", "晨跑团"}, {"user_list", "7,8"}})),
        healths("user_club_member_del", op(&C::zazAzozuvs_user_club_member_del), "POST", "user_club_member_del.json",
                fields({{"club_id", "5"}, {"user_id", "42"}, {"view_id", "7"}})),
        healths("user_club_del", op(&C::zazAzozuvs_user_club_del), "POST", "user_club_del.json", club),
        healths("circleTheMain_main", op(&C::zazAzozuv_circleTheMain_main), "GET", "club_home.json", user),
        healths("member_list", op(&C::zazAzozuv_member_list), "GET", "member_list.json", user),
        asIsSending("member_group_create", op(&C::zazAzozuv_member_group_create), "POST",
                       "v5/healths/member_group_create.json",
                       with(fields({{"user_id", "42"}, {"groip_name", "减脂组"}}), "request_user_id",
                            QVariantList{QStringLiteral("7"), QStringLiteral("8")}),
                       with(fields({{"user_id", "42"}, {"groip_name", "减脂组"}}), "request_user_id[]",
                            QVariantList{QStringLiteral("7"), QStringLiteral("8")})),
        healths("circleTheMain_healthExperts", op(&C::zazAzozuv_circleTheMain_healthExperts), "GET",
                "club_expert_list.json", fields({{"club_id", "3491"}})),
        healths("expert_list", op(&C::zazAzozuv_expert_list), "GET", "expert_list.json",
                fields({{"user_id", "42"}, {"request_flag", "week"}, {"expert_category_id", "1"}, {"page", "1"}})),
        healths("expert_detail", op(&C::zazAzozuv_expert_detail), "GET", "expert_detail.json",
                fields({{"user_id", "42"}, {"expert_id", "9"}})),
        healths("expert_category", op(&C::zazAzozuv_expert_category), "GET", "expert_category_list.json", {}),
        healths("user_attention", op(&C::zazAzozuv_user_attention), "POST", "user_attention.json",
                fields({{"user_id", "42"}, {"follow_user_id", "9"}, {"request_flag", "1"}, {"role_type", "0"}})),
        healths("affiliate_status", op(&C::zazAzozuv_affiliate_status), "GET", "affiliate_status.json",
                fields({{"user_id", "42"}, {"request_type", "0"}})),
        healths("affiliate_save", op(&C::zazAzozuv_affiliate_save), "POST", "affiliate_save.json",
                fields({{"user_id", "42"}, {"request_type", "1"}, {"club_name", "健身房"}, {"name", "王"},
                        {"tel", "13800000000"}, {"content", "连锁"}})),
        healths("user_list", op(&C::zazAzozuv_user_list), "GET", "user_relation.json", user),
        healths("user_detail", op(&C::zazAzozuv_user_detail), "GET", "user_detail.json",
                fields({{"user_id", "42"}, {"view_id", "7"}, {"club_id", "5"}})),
        healths("update_remark", op(&C::zazAzozuv_update_remark), "POST", "update_remark.json",
                fields({{"user_id", "42"}, {"follow_user_id", "7"}, {"remark", "老爸"}})),
        healths("familyAndFriend_send_request", op(&C::zazAzozuv_familyAndFriend_send_request), "POST",
                "user_relation_request.json",
                fields({{"user_id", "42"}, {"request_account_name", "小红"}, {"group_flag", "1"}, {"role_type", "0"},
                        {"my_info", "1"}, {"my_measuring", "0"}, {"my_topic", "1"}, {"my_notice", "1"},
                        {"my_attention", "1"}})),
        healths("user_request_check", op(&C::zazAzozuv_user_request_check), "POST", "user_request_check.json",
                fields({{"user_id", "42"}, {"request_flag", "1"}, {"id", "m-3"}, {"my_info", "1"}})),
        healths("purview_list", op(&C::zazAzozuv_purview_list), "GET", "purview_list.json",
                fields({{"request_flag", "4"}})),
        healths("purview_view", op(&C::zazAzozuv_purview_view), "GET", "purview_view.json",
                fields({{"request_flag", "club"}, {"user_id", "42"}, {"club_id", "5"}, {"role_type", "2"}})),
        healths("purview_change", op(&C::zazAzozuv_purview_change), "POST", "purview_change.json",
                fields({{"request_flag", "friend"}, {"follow_user_id", "7"}, {"user_id", "42"}, {"role_type", "0"},
                        {"my_info", "0"}})),
        healths("race", op(&C::zazAzozuv_race), "GET", "race.json",
                fields({{"user_id", "42"}, {"club_id", "5"}, {"request_flag", "score"}, {"gender", "0"}})),
        healths("shake_home", op(&C::zazAzozuv_shake_home), "GET", "shake_home.json", club),
        healths("shake_start", op(&C::zazAzozuv_shake_start), "GET", "shake_start.json", club),
        healths("shake_touch", op(&C::zazAzozuv_shake_touch), "POST", "shake_touch.json",
                fields({{"user_id", "42"}, {"club_id", "5"}, {"follow_user_id", "7"}})),
        asIs("service_list", op(&C::zazAzozuv_service_list), "PUT", "", fields({{"page", "1"}})),
        asIs("service_expert_list", op(&C::zazAzozuv_service_expert_list), "PUT", "", {}),
    });
}
