#include "app/FoodLibraryWiring.h"

#include "app/PlanPages.h"
#include "diet/library/DietAndSportsAddOrDeleteViewController.h"
#include "diet/library/DietAndSportsCategoryViewController.h"
#include "diet/library/DietAndSportsFoodGradeExplainViewController.h"
#include "diet/library/DietAndSportsListViewController.h"
#include "diet/library/DietAndSportsSearchViewController.h"
#include "platform/foundation/NumberText.h"

namespace FoodLibraryWiring {

void install()
{
    PlanPages::add(QStringLiteral("DietAndSportsCategoryViewController"), [](const QVariantMap& properties) {
        auto* hub = new DietAndSportsCategoryViewController;
        hub->setDataSourceForFood(properties.value(QStringLiteral("dataSourceForFood")).toList());
        hub->setDataSourceForDish(properties.value(QStringLiteral("dataSourceForDish")).toList());
        hub->setDataSourceForSport(properties.value(QStringLiteral("dataSourceForSport")).toList());
        hub->setDataSourceForCollection(properties.value(QStringLiteral("dataSourceForCollection")).toList());
        return hub;
    });
    PlanPages::add(QStringLiteral("DietAndSportsAddOrDeleteViewController"), [](const QVariantMap& properties) {
        auto* page = new DietAndSportsAddOrDeleteViewController;
        page->setFromType(NumberText::intValue(properties.value(QStringLiteral("fromType"))));
        page->setOneRecordDic(properties.value(QStringLiteral("oneRecordDic")).toMap());
        page->setIndex(NumberText::intValue(properties.value(QStringLiteral("index"))));
        return page;
    });
    PlanPages::add(QStringLiteral("DietAndSportsFoodGradeExplainViewController"),
                   [](const QVariantMap&) { return new DietAndSportsFoodGradeExplainViewController; });
    PlanPages::add(QStringLiteral("DietAndSportsListViewController"), [](const QVariantMap& properties) {
        auto* list = new DietAndSportsListViewController;
        list->setFromType(NumberText::intValue(properties.value(QStringLiteral("fromType"))));
        list->setCategoryId(NumberText::intValue(properties.value(QStringLiteral("categoryId"))));
        list->setDataSource(properties.value(QStringLiteral("dataSource")).toList());
        list->setTitle(properties.value(QStringLiteral("title")).toString());
        return list;
    });
    PlanPages::add(QStringLiteral("DietAndSportsSearchViewController"), [](const QVariantMap& properties) {
        auto* search = new DietAndSportsSearchViewController;
        search->setResults(properties.value(QStringLiteral("dataSource")).toList(),
                           properties.value(QStringLiteral("searchContent")).toString());
        return search;
    });
}

} // namespace FoodLibraryWiring
