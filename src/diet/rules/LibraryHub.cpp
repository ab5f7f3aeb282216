#include "diet/rules/LibraryHub.h"

#include "api/QuenvarClientForDietAndSport.h"

namespace LibraryHub {

void requestCategories(bool sport, ClientCompletionBlock block)
{
    QVariantMap params;
    QuenvarClientForDietAndSport* client = QuenvarClientForDietAndSport::sharedClient();
    sport ? client->dietAndSports_getSportCategoryAndCollcetion(params, std::move(block))
          : client->dietAndSports_getFoodsAndDishCategoryAndCollection(params, std::move(block));
}

QVariantMap pageProperties(const QVariantMap& reply, bool sport)
{
    QVariantMap properties{{QStringLiteral("dataSourceForCollection"), reply.value(QStringLiteral("collects"))}};
    if (sport) {
        properties.insert(QStringLiteral("dataSourceForSport"), reply.value(QStringLiteral("sport")));
    } else {
        properties.insert(QStringLiteral("dataSourceForFood"), reply.value(QStringLiteral("single_food")));
        properties.insert(QStringLiteral("dataSourceForDish"), reply.value(QStringLiteral("cooked_food")));
    }
    return properties;
}

} // namespace LibraryHub
