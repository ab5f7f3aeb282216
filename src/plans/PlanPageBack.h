#pragma once

class ViewController;

// Back on a plan page: a page opened from a plan push message returns to the root screen (and
// the push mark is cleared); a page opened through the calendar returns to the calendar, or
// pops one screen when no calendar is left below it; a page opened from the root returns there;
// any other pops one screen.
namespace PlanPageBack {

enum class Target { PreviousScreen, PlanCalendar, Root };
void back(ViewController* page, Target target = Target::PreviousScreen);

} // namespace PlanPageBack
