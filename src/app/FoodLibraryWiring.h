#pragma once

// The food and sport library's pages, opened by class name through the plan-page registry: the
// hub (with the categories and collection its opener loaded), the record page and the lists.
namespace FoodLibraryWiring {

void install();

} // namespace FoodLibraryWiring
