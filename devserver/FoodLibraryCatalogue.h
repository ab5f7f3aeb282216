#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The dev server's small food and sport library as it is seeded: categories of foods, dishes
// and sports, and their items with reference energies, units, nutrition, a dish's materials and
// method, and a picture of each (scripts/draw_devserver_images.py). LibraryItems adds the
// submissions the keeper accepted.
namespace FoodLibraryCatalogue {

enum class Kind { Food, Dish, Sport };

struct Item {
    Kind kind;
    int id;
    int categoryId;
    QString name;
    // As the lists send it, without the user's "collect_flag"; its "local_image" is a stored
    // file's key, or empty for a seeded picture.
    QJsonObject record;
    // A seeded item's picture: its file name among the server's content ("library-food-101.png").
    QString picture = QString();
};

const QList<Item>& items();
// "single_food", "cooked_food" and "sport" categories.
QJsonArray categories(Kind kind);
// The library category a submission's category goes into ("category_id", "name", and the
// pictures' keys): the seeded one of its kind where the library has one, else one of its own,
// listed once an accepted item is in it. Nothing for a category no form offers.
std::optional<QJsonObject> categoryOfSubmission(Kind kind, int submissionCategoryId);
// One of those categories by its id in the library.
std::optional<QJsonObject> submissionsCategory(Kind kind, int categoryId);

} // namespace FoodLibraryCatalogue
