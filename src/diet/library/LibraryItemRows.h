#pragma once

#include <QString>
#include <QVariantMap>

class ImageView;
class TableView;
class TableViewCell;

// Fills a row of the item, search and collection lists from a library record: food rows (light,
// picture, name, energy per grams) or sport rows, by the current list's type.
namespace LibraryItemRows {

constexpr int rowHeight = 60;

// `clearNewFoodRows`: the item list lets its grey page show through new food rows.
TableViewCell* cell(TableView* table, const QVariantMap& record, bool clearNewFoodRows);

// The light picture of a "health_type" (0 green, 1 yellow, 2 red; else none).
QString lightImageName(const QVariant& healthType);
void showLight(ImageView* view, const QVariant& healthType);

} // namespace LibraryItemRows
