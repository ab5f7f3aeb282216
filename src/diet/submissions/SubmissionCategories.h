#pragma once

#include <QVariantList>

#include <functional>
#include <optional>

class QWidget;

// The category lists a submission form offers, asked of the server when first needed: food
// ("food_category"), dish ("menu_category") and sport ("exercise_category").
namespace SubmissionCategories {

enum class Kind { Food, Dish, Sport };

QString pickerTitle(Kind kind);  // "食物分类", "菜肴分类", "运动分类"

// Asks for the list with the stored session key. `done` gets the list, or nothing once the
// failure is shown; `signedOut` is true when the session was taken over and the page is leaving.
// Offline, the page shows the offline text and nothing is asked: false is returned.
using Done = std::function<void(const std::optional<QVariantList>& categories, bool signedOut)>;
bool fetch(Kind kind, QWidget* page, Done done);

} // namespace SubmissionCategories
