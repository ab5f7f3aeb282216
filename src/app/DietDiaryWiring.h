#pragma once

// The diet and sports diary's pages in the plan-page registry.
namespace DietDiaryWiring {

void install();

} // namespace DietDiaryWiring
