#pragma once

#include "plans/rules/PlanDayKinds.h"

#include <QString>

// The eight lists of a diary day, in the order the server sends them: six meals, then aerobic
// and anaerobic exercise. The library pages learn which list is being filled from the preference
// "dietAndSportsCurrentSelectedType", which holds the kind plus one.
namespace DiaryKinds {

constexpr int count = PlanDayKinds::count;
constexpr int firstSport = 6;

inline bool isSport(int kind) { return kind >= firstSport; }
QString title(int kind);
QString iconName(int kind);
// "breakfast" ... "anaerobic"; empty outside 0 to 7.
QString requestCode(int kind);
// The key of a record's library item: "sport_id" for exercise, else "food_id".
QString itemIdKey(int kind);
// The day total a kind counts into.
QString totalKey(int kind);

// The preference: "%d" of kind + 1. Reads 0 when unset.
int selectedType();
void setSelectedKind(int kind);
// The request code of the preference ("" outside 1 to 8).
QString requestCodeOfSelectedType();
bool selectedTypeIsSport();

} // namespace DiaryKinds
