// The diet and sport endpoints: each a PUT of the caller's dictionary to its path.
#include "api/QuenvarClientForDietAndSport.h"

namespace {

QString libraryPath(const char* name)
{
    return QStringLiteral("v5/foods_and_sports/") + QLatin1String(name);
}

} // namespace

void QuenvarClientForDietAndSport::dietAndSports_getOneDayRecord(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("day_start.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_getOneMonthRecords(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("calendar.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_addDiet(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("add_food.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_addSport(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("add_sport.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_updateDietIntakeValue(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("update_food.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_updateSportAmount(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("update_sport.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_deleteDiet(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("delete_food.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_deleteSport(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("delete_sport.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_addMutipleFood(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("add_multiple_food.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_addMutipleSport(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("add_multiple_sport.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_getManuallyAddFoodRecord(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("get_history_for_food.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_getManuallyAddSportRecord(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("get_history_for_sport.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_saveOneManuallyAddFoodRecord(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("add_food_history.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_saveOneManuallyAddSportRecord(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("add_sport_history.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_deleteFoodHistoryRecord(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("delete_food_history.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_deleteSportHistoryRecord(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("delete_sport_history.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_getFoodsAndDishCategoryAndCollection(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("select_food_categories.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_getSportCategoryAndCollcetion(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("select_sport_categories.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_getFoodsCollection(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("select_food_collects.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_getSportCollection(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("select_sport_collects.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_getPageFoods(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("select_page_single_foods.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_getPageDish(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("select_page_cooked_foods.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_getPageFoodsOrDishWithContent(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("select_foods.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_getPageSport(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("select_page_sports.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_getPageSportWithContent(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("select_sports.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_dietCollection(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("collect_food.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_sportCollection(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("collect_sport.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_checkOneFoodDetails(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("single_food_detail.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_checkOneDishDetails(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("cooked_food_detail.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_checkOneSportDetails(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("sport_detail.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_selectFoodCategory(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("select_food_category.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_selectDishCategory(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("select_menu_category.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_selectSportCategory(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("select_exercise_category.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_uploadSport(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("upload_sport.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_uploadFood(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("upload_food.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietAndSports_uploadDish(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("upload_menu.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::dietANdSports_getUploadCheckStatus(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(libraryPath("get_upload_check_status.json"), params, std::move(block));
}

void QuenvarClientForDietAndSport::getQiNiuUploadToken(QVariantMap& params, ClientCompletionBlock block)
{
    putWithUrl(QStringLiteral("v5/commons/get_upload_token.json"), params, std::move(block));
}
