#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// The dev server's small food and sport library: categories of foods, dishes and sports, and
// their items with reference energies, units, nutrition, and a dish's materials and method.
namespace FoodLibraryCatalogue {

enum class Kind { Food, Dish, Sport };

struct Item {
    Kind kind;
    int id;
    int categoryId;
    QString name;
    QJsonObject record;  // as the lists send it, without the user's "collect_flag"
};

const QList<Item>& items();
const Item* find(Kind kind, int id);
// "single_food", "cooked_food" and "sport" categories.
QJsonArray categories(Kind kind);

} // namespace FoodLibraryCatalogue
