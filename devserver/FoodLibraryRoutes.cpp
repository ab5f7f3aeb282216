#include "FoodLibraryRoutes.h"

#include "LibraryItems.h"
#include "PageSlice.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// A whole number the client wrote as text ("%d"); nothing for anything else.
std::optional<qint64> wholeNumber(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]{1,9}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

QString kindName(bool sport)
{
    return sport ? QStringLiteral("sport") : QStringLiteral("food");
}

} // namespace

void FoodLibraryRoutes::addRoutes(RouteTable& routes)
{
    const QString base = QStringLiteral("v5/foods_and_sports/");
    route(routes, "PUT", base + "select_food_categories.json", &FoodLibraryRoutes::foodCategories);
    route(routes, "PUT", base + "select_sport_categories.json", &FoodLibraryRoutes::sportCategories);
    route(routes, "PUT", base + "select_page_single_foods.json", &FoodLibraryRoutes::pageFoods);
    route(routes, "PUT", base + "select_page_cooked_foods.json", &FoodLibraryRoutes::pageDishes);
    route(routes, "PUT", base + "select_page_sports.json", &FoodLibraryRoutes::pageSports);
    route(routes, "PUT", base + "select_foods.json", &FoodLibraryRoutes::searchFoods);
    route(routes, "PUT", base + "select_sports.json", &FoodLibraryRoutes::searchSports);
    route(routes, "PUT", base + "select_food_collects.json", &FoodLibraryRoutes::foodCollects);
    route(routes, "PUT", base + "select_sport_collects.json", &FoodLibraryRoutes::sportCollects);
    route(routes, "PUT", base + "collect_food.json", &FoodLibraryRoutes::collectFood);
    route(routes, "PUT", base + "collect_sport.json", &FoodLibraryRoutes::collectSport);
}


std::optional<ApiReply> FoodLibraryRoutes::signedIn(const ApiRequest& request, qint64* accountId)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return session.refusal;
    *accountId = session.accountId;
    return std::nullopt;
}

QJsonObject FoodLibraryRoutes::withFlag(const LibraryItems& library, const FoodLibraryCatalogue::Item& item,
                                        qint64 accountId)
{
    const bool sport = item.kind == Kind::Sport;
    const bool collected = !m_context.database
                                .row(QStringLiteral("SELECT 1 AS hit FROM library_collects WHERE account_id = ? AND kind = ?"
                                                    " AND item_id = ?"),
                                     {accountId, kindName(sport), item.id})
                                .isEmpty();
    QJsonObject record = library.record(item);
    record.insert(QStringLiteral("collect_flag"), collected ? QStringLiteral("1") : QStringLiteral("0"));
    return record;
}

QJsonArray FoodLibraryRoutes::collects(qint64 accountId, bool sport, qint64 page)
{
    const LibraryItems library(m_context);
    QJsonArray list;
    const PageSlice slice(page, pageSize);
    const QList<QVariantMap> rows = m_context.database.rows(
        QStringLiteral("SELECT item_id FROM library_collects WHERE account_id = ? AND kind = ?"
                       " ORDER BY collected_at DESC, item_id LIMIT ? OFFSET ?"),
        {accountId, kindName(sport), slice.size(), slice.first()});
    for (const QVariantMap& row : rows)
        if (const auto* item = library.find(sport ? Kind::Sport : Kind::Food, row.value(QStringLiteral("item_id")).toInt()))
            list.append(withFlag(library, *item, accountId));
    return list;
}

ApiReply FoodLibraryRoutes::foodCategories(const ApiRequest& request)
{
    qint64 account = 0;
    if (auto refusal = signedIn(request, &account))
        return *refusal;
    const LibraryItems library(m_context);
    return ApiReply::success(QJsonObject{{"single_food", library.categories(Kind::Food)},
                                         {"cooked_food", library.categories(Kind::Dish)},
                                         {"collects", collects(account, false, 1)}});
}

ApiReply FoodLibraryRoutes::sportCategories(const ApiRequest& request)
{
    qint64 account = 0;
    if (auto refusal = signedIn(request, &account))
        return *refusal;
    return ApiReply::success(QJsonObject{{"sport", LibraryItems(m_context).categories(Kind::Sport)},
                                         {"collects", collects(account, true, 1)}});
}

ApiReply FoodLibraryRoutes::categoryPage(const ApiRequest& request, Kind kind, const QString& key)
{
    qint64 account = 0;
    if (auto refusal = signedIn(request, &account))
        return *refusal;
    if (auto refusal = missing(request, {QStringLiteral("category_id"), QStringLiteral("page")}))
        return *refusal;
    const auto categoryId = wholeNumber(request.value(QStringLiteral("category_id")));
    const auto page = wholeNumber(request.value(QStringLiteral("page")));
    if (!categoryId || !page || *page < 1)
        return ApiReply::malformed();
    const LibraryItems library(m_context);
    QJsonArray list;
    int index = 0;
    for (const auto& item : library.all()) {
        if (item.kind != kind || item.categoryId != *categoryId)
            continue;
        if (index / pageSize == *page - 1)
            list.append(withFlag(library, item, account));
        ++index;
    }
    return ApiReply::success(QJsonObject{{key, list}, {"page", QString::number(*page)}});
}

ApiReply FoodLibraryRoutes::pageFoods(const ApiRequest& request)
{
    return categoryPage(request, Kind::Food, QStringLiteral("foods"));
}

ApiReply FoodLibraryRoutes::pageDishes(const ApiRequest& request)
{
    return categoryPage(request, Kind::Dish, QStringLiteral("foods"));
}

ApiReply FoodLibraryRoutes::pageSports(const ApiRequest& request)
{
    return categoryPage(request, Kind::Sport, QStringLiteral("sports"));
}

ApiReply FoodLibraryRoutes::search(const ApiRequest& request, bool sport)
{
    qint64 account = 0;
    if (auto refusal = signedIn(request, &account))
        return *refusal;
    if (auto refusal = missing(request, {QStringLiteral("content"), QStringLiteral("page")}))
        return *refusal;
    const auto page = wholeNumber(request.value(QStringLiteral("page")));
    if (!page || *page < 1)
        return ApiReply::malformed();
    const QString content = request.value(QStringLiteral("content")).trimmed();
    const LibraryItems library(m_context);
    QJsonArray list;
    int index = 0;
    for (const auto& item : library.all()) {
        if ((item.kind == Kind::Sport) != sport || content.isEmpty() || !item.name.contains(content))
            continue;
        if (index / pageSize == *page - 1)
            list.append(withFlag(library, item, account));
        ++index;
    }
    return ApiReply::success(
        QJsonObject{{sport ? QStringLiteral("sports") : QStringLiteral("foods"), list}, {"page", QString::number(*page)}});
}

ApiReply FoodLibraryRoutes::searchFoods(const ApiRequest& request)
{
    return search(request, false);
}

ApiReply FoodLibraryRoutes::searchSports(const ApiRequest& request)
{
    return search(request, true);
}

ApiReply FoodLibraryRoutes::collects(const ApiRequest& request, bool sport)
{
    qint64 account = 0;
    if (auto refusal = signedIn(request, &account))
        return *refusal;
    if (auto refusal = missing(request, {QStringLiteral("page")}))
        return *refusal;
    const auto page = wholeNumber(request.value(QStringLiteral("page")));
    if (!page || *page < 1)
        return ApiReply::malformed();
    return ApiReply::success(QJsonObject{{"collects", collects(account, sport, *page)}, {"page", QString::number(*page)}});
}

ApiReply FoodLibraryRoutes::foodCollects(const ApiRequest& request)
{
    return collects(request, false);
}

ApiReply FoodLibraryRoutes::sportCollects(const ApiRequest& request)
{
    return collects(request, true);
}

ApiReply FoodLibraryRoutes::toggle(const ApiRequest& request, bool sport)
{
    qint64 account = 0;
    if (auto refusal = signedIn(request, &account))
        return *refusal;
    const QString idKey = sport ? QStringLiteral("sport_id") : QStringLiteral("food_id");
    if (auto refusal = missing(request, {idKey}))
        return *refusal;
    const auto id = wholeNumber(request.value(idKey));
    if (!id || !LibraryItems(m_context).find(sport ? Kind::Sport : Kind::Food, int(*id)))
        return ApiReply::malformed();
    const QVariantList key{account, kindName(sport), *id};
    const bool had = !m_context.database
                          .row(QStringLiteral("SELECT 1 AS hit FROM library_collects WHERE account_id = ? AND kind = ?"
                                              " AND item_id = ?"),
                               key)
                          .isEmpty();
    const bool written =
        had ? m_context.database.execute(
                  QStringLiteral("DELETE FROM library_collects WHERE account_id = ? AND kind = ? AND item_id = ?"), key)
            : m_context.database.execute(QStringLiteral("INSERT INTO library_collects (account_id, kind, item_id,"
                                                        " collected_at) VALUES (?, ?, ?, ?)"),
                                         key + QVariantList{QDateTime::currentMSecsSinceEpoch()});
    if (!written)
        return failed();
    return ApiReply::success(QJsonObject{{"collect_flag", had ? "0" : "1"}});
}

ApiReply FoodLibraryRoutes::collectFood(const ApiRequest& request)
{
    return toggle(request, false);
}

ApiReply FoodLibraryRoutes::collectSport(const ApiRequest& request)
{
    return toggle(request, true);
}
