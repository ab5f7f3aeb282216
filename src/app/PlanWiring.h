#pragma once

// The 21-day plan's pages, opened by class name: the calendar, the day view and the phase report.
namespace PlanWiring {

void install();

} // namespace PlanWiring
