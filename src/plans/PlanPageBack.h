#pragma once

class ViewController;

// Back on a plan page: a page opened from a plan push message returns to the root screen (and
// the push mark is cleared); the day view opened through the calendar returns to the calendar;
// any other pops one screen.
namespace PlanPageBack {

enum class Target { PreviousScreen, PlanCalendar };
void back(ViewController* page, Target target = Target::PreviousScreen);

} // namespace PlanPageBack
