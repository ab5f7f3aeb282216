#pragma once

#include "api/QuenvarClient.h"

// The diet and sport library endpoints, on a shared client of their own.
class QuenvarClientForDietAndSport : public QuenvarClient
{
    Q_OBJECT
public:
    static QuenvarClientForDietAndSport* sharedClient();

    // ---- Endpoints ----
    // Every one is a PUT of the caller's own dictionary, which afterwards holds the public
    // parameters. Arrays of dictionaries go out in the bracket form ("food_params[][name]").

    // Diary days and their entries.
    void dietAndSports_getOneDayRecord(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_getOneMonthRecords(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_addDiet(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_addSport(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_updateDietIntakeValue(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_updateSportAmount(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_deleteDiet(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_deleteSport(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_addMutipleFood(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_addMutipleSport(QVariantMap& params, ClientCompletionBlock block);

    // The user's own manual records.
    void dietAndSports_getManuallyAddFoodRecord(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_getManuallyAddSportRecord(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_saveOneManuallyAddFoodRecord(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_saveOneManuallyAddSportRecord(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_deleteFoodHistoryRecord(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_deleteSportHistoryRecord(QVariantMap& params, ClientCompletionBlock block);

    // The library: categories, lists, search and favourites.
    void dietAndSports_getFoodsAndDishCategoryAndCollection(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_getSportCategoryAndCollcetion(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_getFoodsCollection(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_getSportCollection(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_getPageFoods(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_getPageDish(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_getPageFoodsOrDishWithContent(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_getPageSport(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_getPageSportWithContent(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_dietCollection(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_sportCollection(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_checkOneFoodDetails(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_checkOneDishDetails(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_checkOneSportDetails(QVariantMap& params, ClientCompletionBlock block);

    // Submissions to the library.
    void dietAndSports_selectFoodCategory(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_selectDishCategory(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_selectSportCategory(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_uploadSport(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_uploadFood(QVariantMap& params, ClientCompletionBlock block);
    void dietAndSports_uploadDish(QVariantMap& params, ClientCompletionBlock block);
    void dietANdSports_getUploadCheckStatus(QVariantMap& params, ClientCompletionBlock block);

    // The token of the picture upload road: "upload_token" and "host_url".
    void getQiNiuUploadToken(QVariantMap& params, ClientCompletionBlock block);

protected:
    using QuenvarClient::QuenvarClient;
};
