#pragma once

#include "community/rules/Circle.h"

// How a circle in a list changes once the server has accepted a join or a quit, or once a page
// opened from the list reports one.
namespace CircleStanding {

enum class Flag { Quit = 0, Join = 1 };

// What the list opens after an accepted join or quit.
enum class NextPage { None, UserCircleHome };

// Quit: one member fewer and not joined, whatever the circle's joining mode (a circle closed to
// joining then offers a "加入" that refuses). Join: a free circle counts the user as a member
// and opens its home; a circle joined by request turns pending; any other is left alone.
NextPage applyAccepted(Circle& circle, Flag flag);

// A joining page or a user circle's details page sent a request to join.
void applyJoinRequested(Circle& circle);
// A details page left the circle.
void applyExitReported(Circle& circle);

} // namespace CircleStanding
