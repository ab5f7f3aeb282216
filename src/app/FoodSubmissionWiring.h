#pragma once

// The food and sport submission forms, opened by class name from the diary's manual-record list
// with the properties "oneManuallyAddRecord" (the record), "row" (its index in the list file)
// and, for a new attempt after a rejection, "foodId" or "sportId".
namespace FoodSubmissionWiring {

void install();

} // namespace FoodSubmissionWiring
