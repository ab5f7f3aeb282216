#pragma once

#include "EndpointGroup.h"
#include "FoodLibraryCatalogue.h"

class LibraryItems;

// The food and sport library (LibraryItems: the seeded items and the accepted submissions):
// categories with the user's collection, pages of a category's items, search, the collection
// itself and its toggle; collections are each account's own. The
// entries the record page adds to a day are the diary's (DietDiaryRoutes).
class FoodLibraryRoutes : public EndpointGroup
{
public:
    static constexpr int pageSize = 20;

    explicit FoodLibraryRoutes(DevServerContext& context) : EndpointGroup(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply foodCategories(const ApiRequest& request);
    ApiReply sportCategories(const ApiRequest& request);
    ApiReply pageFoods(const ApiRequest& request);
    ApiReply pageDishes(const ApiRequest& request);
    ApiReply pageSports(const ApiRequest& request);
    ApiReply searchFoods(const ApiRequest& request);
    ApiReply searchSports(const ApiRequest& request);
    ApiReply foodCollects(const ApiRequest& request);
    ApiReply sportCollects(const ApiRequest& request);
    ApiReply collectFood(const ApiRequest& request);
    ApiReply collectSport(const ApiRequest& request);

private:
    using Kind = FoodLibraryCatalogue::Kind;

    std::optional<ApiReply> signedIn(const ApiRequest& request, qint64* accountId);
    QJsonObject withFlag(const LibraryItems& library, const FoodLibraryCatalogue::Item& item, qint64 accountId);
    QJsonArray collects(qint64 accountId, bool sport, qint64 page);
    ApiReply categoryPage(const ApiRequest& request, Kind kind, const QString& key);
    ApiReply search(const ApiRequest& request, bool sport);
    ApiReply collects(const ApiRequest& request, bool sport);
    ApiReply toggle(const ApiRequest& request, bool sport);
};
